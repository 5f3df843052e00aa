/*
 * Constants that configure views, windows, menus and controls. The follow modes and the view and
 * window flags are single bits to be joined with |, while the named enums number choices of which
 * one is taken at a time.
 */
#pragma once
#include "platform/app/SupportDefs.h"

// How a view follows its parent when the parent is resized.
enum : uint32 {
    B_FOLLOW_NONE = 0,
    B_FOLLOW_LEFT = 0x01,
    B_FOLLOW_RIGHT = 0x02,
    B_FOLLOW_TOP = 0x04,
    B_FOLLOW_BOTTOM = 0x08,
    B_FOLLOW_H_CENTER = 0x10,
    B_FOLLOW_V_CENTER = 0x20,
    // Both opposite edges at once: 0x01 | 0x02 = 0x03. The vertical pair gives 0x0c and all four
    // sides 0x0f; the two centre bits are in none of these sums.
    B_FOLLOW_LEFT_RIGHT = B_FOLLOW_LEFT | B_FOLLOW_RIGHT,
    B_FOLLOW_TOP_BOTTOM = B_FOLLOW_TOP | B_FOLLOW_BOTTOM,
    B_FOLLOW_ALL_SIDES = B_FOLLOW_LEFT_RIGHT | B_FOLLOW_TOP_BOTTOM,
    B_FOLLOW_ALL = B_FOLLOW_ALL_SIDES,
};

// View flags.
enum : uint32 {
    // View and window flags reuse the same bits: 0x04 is B_NAVIGABLE here but B_NOT_ZOOMABLE for a
    // window. Both are plain uint32 values, so the compiler does not notice a mix-up.
    B_WILL_DRAW = 0x01,
    B_FULL_UPDATE_ON_RESIZE = 0x02,
    B_NAVIGABLE = 0x04,
    B_NAVIGABLE_JUMP = 0x08,
    B_FRAME_EVENTS = 0x10,
    B_PULSE_NEEDED = 0x20,
};

enum window_type : uint32 {
    B_TITLED_WINDOW = 1,
    B_DOCUMENT_WINDOW = 2,
    B_MODAL_WINDOW = 3,
    B_FLOATING_WINDOW = 4,
    B_BORDERED_WINDOW = 5,
};

// Window flags.
enum : uint32 {
    B_NOT_MOVABLE = 0x01,
    B_NOT_CLOSABLE = 0x02,
    B_NOT_ZOOMABLE = 0x04,
    B_NOT_MINIMIZABLE = 0x08,
    B_NOT_RESIZABLE = 0x10,
    B_ASYNCHRONOUS_CONTROLS = 0x20,
};

enum : uint32 {
    B_CURRENT_WORKSPACE = 0,
    B_ALL_WORKSPACES = 0xffffffff,
};

enum border_style : uint32 {
    B_PLAIN_BORDER = 0,
    B_FANCY_BORDER = 1,
    B_NO_BORDER = 2,
};

enum orientation : uint32 {
    B_HORIZONTAL = 0,
    B_VERTICAL = 1,
};

enum menu_layout : uint32 {
    B_ITEMS_IN_ROW = 0,
    B_ITEMS_IN_COLUMN = 1,
    B_ITEMS_IN_MATRIX = 2,
};

enum alignment : uint32 {
    B_ALIGN_LEFT = 0,
    B_ALIGN_RIGHT = 1,
    B_ALIGN_CENTER = 2,
};

enum {
    B_CONTROL_OFF = 0,
    B_CONTROL_ON = 1,
};

// Keys that are no characters, for window shortcuts.
enum : uint32 {
    B_ESCAPE = 0x1b,
};
