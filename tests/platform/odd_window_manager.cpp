// A stand-in X11 window manager that maps every window and grants every
// request to move or resize it, except a request for one of the sizes it is
// given: that one it answers with a size two pixels smaller ("other"), or not
// at all ("none"). It names itself on the root window as a manager does, and
// runs until its X server goes.
//
// Usage: odd_window_manager other|none WxH...

#include <xcb/xcb.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

namespace {

xcb_atom_t Atom(xcb_connection_t *connection, const char *name)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection,
            xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
            nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// Grants REQUEST, or gives its window SIZE where it asks for the size.
void Configure(xcb_connection_t *connection, const xcb_configure_request_event_t &request,
    uint16_t width, uint16_t height)
{
    const std::pair<uint16_t, uint32_t> fields[] = {
        {XCB_CONFIG_WINDOW_X, static_cast<uint32_t>(request.x)},
        {XCB_CONFIG_WINDOW_Y, static_cast<uint32_t>(request.y)},
        {XCB_CONFIG_WINDOW_WIDTH, width},
        {XCB_CONFIG_WINDOW_HEIGHT, height},
        {XCB_CONFIG_WINDOW_BORDER_WIDTH, request.border_width},
        {XCB_CONFIG_WINDOW_SIBLING, request.sibling},
        {XCB_CONFIG_WINDOW_STACK_MODE, request.stack_mode},
    };
    uint16_t mask = 0;
    std::vector<uint32_t> values;
    for (const auto &[bit, value] : fields) {
        if (request.value_mask & bit) {
            mask |= bit;
            values.push_back(value);
        }
    }
    xcb_configure_window(connection, request.window, mask, values.data());
}

} // namespace

int main(int argc, char **argv)
{
    const bool answersOther = argc > 1 && std::strcmp(argv[1], "other") == 0;
    if (argc < 3 || (!answersOther && std::strcmp(argv[1], "none") != 0)) {
        std::fprintf(stderr, "usage: odd_window_manager other|none WxH...\n");
        return 2;
    }
    std::vector<std::pair<int, int>> odd;
    for (int i = 2; i < argc; ++i) {
        int width = 0, height = 0;
        if (std::sscanf(argv[i], "%dx%d", &width, &height) != 2)
            return 2;
        odd.emplace_back(width, height);
    }

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "odd_window_manager: no X server\n");
        return 1;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const uint32_t redirect
        = XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    if (std::unique_ptr<xcb_generic_error_t, decltype(&std::free)> error(
            xcb_request_check(connection,
                xcb_change_window_attributes_checked(
                    connection, root, XCB_CW_EVENT_MASK, &redirect)),
            &std::free);
        error) {
        std::fprintf(stderr, "odd_window_manager: another manager runs\n");
        return 1;
    }
    // Named as a manager that follows the desktop's hints names itself.
    const xcb_window_t check = xcb_generate_id(connection);
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, check, root, 0, 0, 1, 1, 0,
        XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t supporting = Atom(connection, "_NET_SUPPORTING_WM_CHECK");
    for (const xcb_window_t window : {root, check})
        xcb_change_property(
            connection, XCB_PROP_MODE_REPLACE, window, supporting, XCB_ATOM_WINDOW, 32, 1, &check);
    xcb_flush(connection);

    while (xcb_generic_event_t *event = xcb_wait_for_event(connection)) {
        switch (event->response_type & 0x7f) {
        case XCB_MAP_REQUEST:
            xcb_map_window(connection, reinterpret_cast<xcb_map_request_event_t *>(event)->window);
            break;
        case XCB_CONFIGURE_REQUEST: {
            const auto &request = *reinterpret_cast<xcb_configure_request_event_t *>(event);
            bool isOdd = false;
            for (const auto &[width, height] : odd)
                isOdd = isOdd || (request.width == width && request.height == height);
            if (!isOdd)
                Configure(connection, request, request.width, request.height);
            else if (answersOther)
                Configure(connection, request, static_cast<uint16_t>(request.width - 2),
                    static_cast<uint16_t>(request.height - 2));
            break;
        }
        default:
            break;
        }
        std::free(event);
        xcb_flush(connection);
    }
    xcb_disconnect(connection);
    return 0;
}
