/*
 * Gives the kit its fixed-width integer names, its status values and the codes that tag typed
 * data.
 */
#pragma once
// Basic types, status codes and type codes of the kit.
#include <cstddef>
#include <cstdint>
#include <sys/types.h>

typedef int8_t int8;
typedef uint8_t uint8;
typedef int16_t int16;
typedef uint16_t uint16;
typedef int32_t int32;
typedef uint32_t uint32;
typedef int64_t int64;
typedef uint64_t uint64;
typedef unsigned char uchar;
typedef int32 status_t;
typedef uint32 type_code;

enum : status_t {
    B_OK = 0,
    B_ERROR = -1,
    // The enumerators below count up by one from here, so B_BAD_VALUE is -2147483645 and
    // B_BAD_TYPE -2147483644; inserting one in the middle renumbers all that follow.
    B_NO_MEMORY = -2147483646,
    B_BAD_VALUE,
    B_BAD_TYPE,
    B_NAME_NOT_FOUND,
    B_BAD_INDEX,
    B_BAD_DATA,
    B_MISMATCHED_VALUES,
    B_NO_INIT,
    B_ENTRY_NOT_FOUND,
    B_BAD_HANDLER,
    B_CANCELED,
    B_NOT_ALLOWED,
};

// Four-character type codes of message fields and resources.
enum : type_code {
    B_ANY_TYPE = 'ANYT',
    B_STRING_TYPE = 'CSTR',
    B_INT32_TYPE = 'LONG',
    B_INT64_TYPE = 'LLNG',
    B_BOOL_TYPE = 'BOOL',
    B_FLOAT_TYPE = 'FLOT',
    B_RECT_TYPE = 'RECT',
    B_POINT_TYPE = 'BPNT',
    B_RAW_TYPE = 'RAWT',
    B_MESSAGE_TYPE = 'MSGG',
    B_POINTER_TYPE = 'PNTR',
};
