# shellcheck shell=bash
# session_bus_config DIR: writes into DIR the configuration of a private session
# bus for the tests and prints its path, for dbus-daemon --config-file. The bus
# starts the session's services on demand as a desktop's does, all but the
# desktop portals: a Qt 6.8 program asks the portal for the desktop's settings,
# and the portal, once started on a test's bus, outlives the test and mounts
# its documents in the test's runtime folder, which then cannot be removed.
# The tests that need the portal's settings stand in for it themselves.
# Sourced by the scripts that start a session bus; the caller ends the bus.
session_bus_config() {
    local dir=$1 services=$1/bus-services source file
    mkdir -p "$services"
    local IFS=:
    for source in ${XDG_DATA_DIRS:-/usr/local/share:/usr/share} /usr/share; do
        for file in "$source"/dbus-1/services/*.service; do
            if [ -e "$file" ] && [ ! -e "$services/${file##*/}" ] &&
                ! grep -q '^Name=org\.freedesktop\.\(impl\.\)\?portal\.' "$file"; then
                ln -s "$file" "$services/${file##*/}"
            fi
        done
    done
    cat >"$dir/session-bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <keep_umask/>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <servicedir>$services</servicedir>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
  <limit name="service_start_timeout">120000</limit>
</busconfig>
CONF
    echo "$dir/session-bus.conf"
}
