// A window of fixed size keeps its size, in the X server's pixels and in its
// size hints, through changes of the screen's scale told through XSETTINGS,
// under the window manager the test runs under (tests/platform/on_x_server.sh):
// openbox, or a stand-in that answers the step a pixel smaller with another
// size or not at all.

#include "scale_change.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTest>
#include <QWidget>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr QSize kFixed(240, 130);

template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const Owned<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The X settings manager of screen 0, on a connection of its own, as GNOME's
// settings daemon is: it tells Xft/DPI, in 1024ths of a dot per inch. Qt reads
// the manager's settings only where the manager runs as Qt starts.
class XSettingsManager {
public:
    XSettingsManager()
        : connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_))
            return;
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        window_ = xcb_generate_id(connection_);
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen->root, 0, 0, 1, 1, 0,
            XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        settings_ = Atom(connection_, "_XSETTINGS_SETTINGS");
        SetDpi(96);
        const xcb_atom_t selection = Atom(connection_, "_XSETTINGS_S0");
        xcb_set_selection_owner(connection_, window_, selection, XCB_CURRENT_TIME);
        const Owned<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(
                connection_, xcb_get_selection_owner(connection_, selection), nullptr),
            &std::free);
        owns_ = owner && owner->owner == window_;
    }
    ~XSettingsManager() { xcb_disconnect(connection_); }

    bool Owns() const { return owns_; }

    void SetDpi(int dpi)
    {
        ++serial_;
        // Byte order, the settings' serial and count; then one integer setting:
        // its type, name, last change's serial and value.
        std::vector<uint8_t> data = {0, 0, 0, 0};
        Word(data, serial_);
        Word(data, 1);
        const char name[] = "Xft/DPI";
        data.insert(data.end(), {0, 0, sizeof name - 1, 0});
        data.insert(data.end(), name, name + sizeof name - 1);
        data.resize((data.size() + 3) / 4 * 4, 0);
        Word(data, serial_);
        Word(data, static_cast<uint32_t>(dpi * 1024));
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, settings_, settings_, 8,
            static_cast<uint32_t>(data.size()), data.data());
        xcb_flush(connection_);
    }

private:
    static void Word(std::vector<uint8_t> &data, uint32_t word)
    {
        for (int shift = 0; shift < 32; shift += 8)
            data.push_back(static_cast<uint8_t>(word >> shift));
    }

    xcb_connection_t *connection_;
    xcb_window_t window_ = 0;
    xcb_atom_t settings_ = XCB_ATOM_NONE;
    uint32_t serial_ = 0;
    bool owns_ = false;
};

XSettingsManager *manager = nullptr;

// The window's size as the X server has it, and its fixed-size hints: the
// three sizes the window manager goes by.
struct ServerSize {
    QSize size, minimum, maximum;
    bool operator==(const ServerSize &) const = default;
};

QString Text(QSize size)
{
    return QString::number(size.width()) + 'x' + QString::number(size.height());
}

// Found by QCOMPARE through the type's namespace.
char *toString(const ServerSize &size)
{
    const QString text
        = Text(size.size) + " min " + Text(size.minimum) + " max " + Text(size.maximum);
    return qstrdup(qPrintable(text));
}

ServerSize ServerSizeOf(xcb_connection_t *connection, xcb_window_t window)
{
    ServerSize size;
    const Owned<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr),
        &std::free);
    if (geometry)
        size.size = QSize(geometry->width, geometry->height);
    const Owned<xcb_get_property_reply_t> hints(
        xcb_get_property_reply(connection,
            xcb_get_property(
                connection, 0, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 0, 18),
            nullptr),
        &std::free);
    // flags, x, y, width, height, then the minimum and maximum sizes
    if (hints && xcb_get_property_value_length(hints.get()) >= 9 * 4) {
        const auto *words = static_cast<const int32_t *>(xcb_get_property_value(hints.get()));
        if (words[0] & 16)
            size.minimum = QSize(words[5], words[6]);
        if (words[0] & 32)
            size.maximum = QSize(words[7], words[8]);
    }
    return size;
}

} // namespace

class ScaleChangeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        const QString qt = QLibraryInfo::version().toString();
        if (QLibraryInfo::version() < QVersionNumber(6, 8))
            QSKIP(qPrintable("Qt " + qt + " takes no scale change while running"));
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("not on X11");
        QVERIFY2(manager->Owns(), "another X settings manager runs");
        connection_ = xcb_connect(nullptr, nullptr);
        QVERIFY(!xcb_connection_has_error(connection_));
    }

    void cleanupTestCase()
    {
        if (connection_)
            xcb_disconnect(connection_);
    }

    void keepsItsSizeThroughScaleChanges()
    {
        QWidget window;
        window.setFixedSize(kFixed);
        KeepSizeThroughScaleChanges(&window);
        window.show();
        const auto id = static_cast<xcb_window_t>(window.winId());
        QVERIFY2(QTest::qWaitForWindowExposed(&window, 20000),
            qPrintable("the window did not show; its map state: " + MapState(id)));
        for (const int dpi : {192, 96, 144, 96}) {
            const qreal ratio = dpi / 96.0;
            manager->SetDpi(dpi);
            QTRY_COMPARE(window.devicePixelRatio(), ratio);
            const QSize want = kFixed * ratio;
            QTRY_COMPARE_WITH_TIMEOUT(
                ServerSizeOf(connection_, id), (ServerSize{want, want, want}), 10000);
        }
    }

private:
    // IsUnmapped (0), IsUnviewable (1) or IsViewable (2), as the X server has it.
    QString MapState(xcb_window_t window)
    {
        const Owned<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(
                connection_, xcb_get_window_attributes(connection_, window), nullptr),
            &std::free);
        return attributes ? QString::number(attributes->map_state) : QStringLiteral("unknown");
    }

    xcb_connection_t *connection_ = nullptr;
};

int main(int argc, char **argv)
{
    XSettingsManager settings;
    manager = &settings;
    QApplication application(argc, argv);
    ScaleChangeTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "scale_change_tests.moc"
