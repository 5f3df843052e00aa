// BMessage: a command code with named, typed fields, and its flattened form.
//
// Flattened format (version 1). All integers are little-endian; there is no padding.
//
//   offset size  contents
//   0      4     magic "KMSG"
//   4      1     format version, 1
//   5      3     reserved, zero
//   8      4     what (uint32)
//   12     4     number of fields F (uint32)
//   16     ...   F fields, each:
//                  2  name length N (uint16, 1..255)
//                  N  name bytes (no NUL byte inside)
//                  4  type code (uint32)
//                  4  number of values C (uint32, at least 1)
//                  C values, each:
//                     4  value size S (uint32)
//                     S  value bytes
//
// Value bytes by type: B_INT32_TYPE and B_FLOAT_TYPE 4 bytes, B_INT64_TYPE and
// B_POINTER_TYPE 8, B_BOOL_TYPE 1 (0 or 1), B_POINT_TYPE 8 (x, y floats),
// B_RECT_TYPE 16 (left, top, right, bottom floats), B_STRING_TYPE the UTF-8 bytes
// without a terminating NUL, B_MESSAGE_TYPE a complete flattened message (this
// format, recursively, at most BMessage::kMaxNesting levels deep); any other type
// is opaque bytes. Floats are IEEE 754 binary32.
//
// Unflatten accepts exactly this and nothing else: a wrong magic or version, a
// non-zero reserved byte, a size that runs past the end, trailing bytes, an empty
// or duplicate name, a fixed-size value of the wrong size, a bool other than 0/1,
// a field without values or a malformed nested message all give B_BAD_DATA. Every
// read is checked against the bytes that remain first.
#include "platform/app/BMessage.h"

#include <cstring>
#include <unordered_set>

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "BMessage keeps values in host order and flattens them unchanged: little-endian only"
#endif

namespace {

// Four separate chars rather than a string literal, so sizeof kMagic is 4 with no NUL and can be
// used for both writing and comparing.
constexpr char kMagic[4] = {'K', 'M', 'S', 'G'};
constexpr uint8 kVersion = 1;
// 4 magic + 1 version + 3 reserved + 4 what + 4 field count = 16.
constexpr size_t kHeaderSize = 16;
// Keeps the uint16 cast of the name length in Flatten lossless for names that come in through
// AddValue.
constexpr size_t kMaxNameLength = 255;

// Size of a value of a fixed-size type, or 0 when the type has variable size.
size_t FixedSize(type_code type)
{
    // Strings, nested messages and unknown types all end in the default; AddValue and UnflattenAt
    // take the 0 as "no size to check".
    switch (type) {
    case B_BOOL_TYPE:
        return 1;
    case B_INT32_TYPE:
    case B_FLOAT_TYPE:
        return 4;
    case B_INT64_TYPE:
    case B_POINTER_TYPE:
    case B_POINT_TYPE:
        return 8;
    case B_RECT_TYPE:
        return 16;
    default:
        return 0;
    }
}

// Low byte first: 0x0102 is appended as 02 01.
void PutU16(std::string& out, uint16 v)
{
    out.push_back(char(v & 0xff));
    out.push_back(char(v >> 8));
}

void PutU32(std::string& out, uint32 v)
{
    // Shifts by 0, 8, 16 and 24 bits, so the least significant byte goes out first.
    for (int i = 0; i < 4; i++)
        out.push_back(char((v >> (8 * i)) & 0xff));
}

// Bounds-checked reader over the flattened bytes.
class Reader {
public:
    Reader(const char* data, size_t size) : fData(data), fSize(size) {}
    // Cannot wrap below zero, because Bytes never moves fPos past fSize.
    size_t Remaining() const { return fSize - fPos; }
    // The other reads all go through here. On success *out points into the caller's buffer, not at
    // a copy, so it is good only as long as that buffer. On failure neither *out nor the position
    // changes.
    bool Bytes(size_t n, const char** out)
    {
        // Compares with what is left instead of computing fPos + n, which could overflow for a
        // huge n taken from the input.
        if (n > Remaining())
            return false;
        *out = fData + fPos;
        fPos += n;
        return true;
    }
    bool U8(uint8* v)
    {
        const char* p;
        if (!Bytes(1, &p))
            return false;
        *v = uint8(p[0]);
        return true;
    }
    // Each char goes through uint8 first: where char is signed, a byte such as 0x80 would
    // otherwise be sign-extended and set the high bits. Bytes 02 01 give 0x0102.
    bool U16(uint16* v)
    {
        const char* p;
        if (!Bytes(2, &p))
            return false;
        *v = uint16(uint8(p[0]) | (uint8(p[1]) << 8));
        return true;
    }
    bool U32(uint32* v)
    {
        const char* p;
        if (!Bytes(4, &p))
            return false;
        *v = 0;
        for (int i = 0; i < 4; i++)
            *v |= uint32(uint8(p[i])) << (8 * i);
        return true;
    }

private:
    const char* fData;
    size_t fSize;
    size_t fPos = 0;
};

} // namespace

BMessage::BMessage() : what(0) {}

BMessage::BMessage(uint32 command) : what(command) {}

// Copies the value bytes too, so the copy shares no storage with other, and pointers got from
// other's Find methods do not refer to it. A B_POINTER_TYPE value is copied as an address, not
// what it points to.
BMessage::BMessage(const BMessage& other) = default;

BMessage& BMessage::operator=(const BMessage& other) = default;

BMessage::~BMessage() = default;

// Finds the field to append a value to, creating it when the name is new. One name holds one type,
// so a different type gives null and B_BAD_TYPE. *error is written only on failure, hence the
// caller sets it beforehand. The result points into fFields and is invalid once a field is added
// or removed.
BMessage::Field* BMessage::FieldFor(const char* name, type_code type, status_t* error)
{
    for (auto& [fieldName, field] : fFields) {
        if (fieldName == name) {
            if (field.type != type) {
                *error = B_BAD_TYPE;
                return nullptr;
            }
            return &field;
        }
    }
    // The new field has no values yet; AddValue appends one right away, since a field without
    // values would be rejected by Unflatten.
    fFields.push_back({name, Field{type, {}}});
    return &fFields.back().second;
}

// The lookup behind the Find methods, ReplaceValue, HasName and GetInfo. It sets *error on every
// path, and checks the type before the index, so a wrong type is reported even when the index is
// out of range too.
const BMessage::Field* BMessage::FindField(const char* name, type_code type, int32 index,
                                           status_t* error) const
{
    if (name == nullptr) {
        *error = B_BAD_VALUE;
        return nullptr;
    }
    for (const auto& [fieldName, field] : fFields) {
        if (fieldName != name)
            continue;
        if (type != B_ANY_TYPE && field.type != type) {
            *error = B_BAD_TYPE;
            return nullptr;
        }
        // The negative test comes first because the cast would turn -1 into a huge number. With
        // two values, indexes 0 and 1 pass and 2 gives B_BAD_INDEX.
        if (index < 0 || size_t(index) >= field.values.size()) {
            *error = B_BAD_INDEX;
            return nullptr;
        }
        *error = B_OK;
        return &field;
    }
    *error = B_NAME_NOT_FOUND;
    return nullptr;
}

// All the Add methods end here. The value's raw bytes are appended to the field of that name, so
// adding twice under one name and type gives a field with values 0 and 1. The checks mirror those
// of UnflattenAt, which would refuse an empty name, a wrong fixed size or a bool above 1.
status_t BMessage::AddValue(const char* name, type_code type, const void* data, size_t size)
{
    if (name == nullptr || name[0] == '\0' || std::strlen(name) > kMaxNameLength ||
        (data == nullptr && size > 0))
        return B_BAD_VALUE;
    size_t fixed = FixedSize(type);
    if (fixed != 0 && size != fixed)
        return B_BAD_VALUE;
    // Reading one byte is possible here: the size check has left only size 1, and null data with a
    // non-zero size was refused above.
    if (type == B_BOOL_TYPE && *static_cast<const uint8*>(data) > 1)
        return B_BAD_VALUE;
    // Flatten writes the value size as a uint32, so a larger one would be cut off.
    if (size > UINT32_MAX)
        return B_BAD_VALUE;
    status_t error = B_OK;
    // Comes after the checks on the value, so that a refused value does not leave an empty new
    // field behind.
    Field* field = FieldFor(name, type, &error);
    if (field == nullptr)
        return error;
    field->values.emplace_back(static_cast<const char*>(data), size);
    return B_OK;
}

// Overwrites value 0 of an existing field and keeps its further values; a missing name is an
// error, not an addition. The size is not checked here, so callers must pass the right one for a
// fixed-size type, as ReplaceInt32 and ReplaceBool do.
status_t BMessage::ReplaceValue(const char* name, type_code type, const void* data, size_t size)
{
    status_t error;
    const Field* found = FindField(name, type, 0, &error);
    if (found == nullptr)
        return error;
    // The const comes only from FindField's signature; this method is not const, so the field may
    // be changed. Pointers that FindString or FindData gave out for this value are no longer valid
    // afterwards.
    const_cast<Field*>(found)->values[0].assign(static_cast<const char*>(data), size);
    return B_OK;
}

status_t BMessage::AddString(const char* name, const char* value)
{
    if (value == nullptr)
        return B_BAD_VALUE;
    return AddValue(name, B_STRING_TYPE, value, std::strlen(value));
}

// Takes the length from the string, so NUL bytes inside are kept. The std::string form of
// FindString returns them all, while a reader of the const char* form stops at the first one.
status_t BMessage::AddString(const char* name, const std::string& value)
{
    return AddValue(name, B_STRING_TYPE, value.data(), value.size());
}

status_t BMessage::AddInt32(const char* name, int32 value)
{
    return AddValue(name, B_INT32_TYPE, &value, sizeof value);
}

status_t BMessage::AddInt64(const char* name, int64 value)
{
    return AddValue(name, B_INT64_TYPE, &value, sizeof value);
}

status_t BMessage::AddBool(const char* name, bool value)
{
    // Stored as an explicit 0 or 1 in one byte, independent of how the compiler represents bool.
    uint8 byte = value ? 1 : 0;
    return AddValue(name, B_BOOL_TYPE, &byte, 1);
}

status_t BMessage::AddFloat(const char* name, float value)
{
    return AddValue(name, B_FLOAT_TYPE, &value, sizeof value);
}

status_t BMessage::AddRect(const char* name, BRect value)
{
    float v[4] = {value.left, value.top, value.right, value.bottom};
    return AddValue(name, B_RECT_TYPE, v, sizeof v);
}

status_t BMessage::AddPoint(const char* name, BPoint value)
{
    float v[2] = {value.x, value.y};
    return AddValue(name, B_POINT_TYPE, v, sizeof v);
}

status_t BMessage::AddPointer(const char* name, const void* value)
{
    // Widened to 64 bits so that the value has the 8 bytes FixedSize demands, whatever the
    // platform's pointer size.
    uint64 bits = reinterpret_cast<uintptr_t>(value);
    return AddValue(name, B_POINTER_TYPE, &bits, sizeof bits);
}

status_t BMessage::AddData(const char* name, type_code type, const void* data, ssize_t numBytes)
{
    // Must precede the cast to size_t below, which would turn a negative count into a huge size.
    if (numBytes < 0)
        return B_BAD_VALUE;
    // Raw bytes labelled as a message are parsed once on a scratch message, so malformed ones are
    // refused now instead of when FindMessage reads them.
    if (type == B_MESSAGE_TYPE) {
        BMessage check;
        if (data == nullptr || check.Unflatten(static_cast<const char*>(data), numBytes) != B_OK)
            return B_BAD_VALUE;
    }
    return AddValue(name, type, data, size_t(numBytes));
}

status_t BMessage::AddMessage(const char* name, const BMessage* message)
{
    if (message == nullptr)
        return B_BAD_VALUE;
    // The field holds a snapshot: later changes to *message do not reach it. The bytes are
    // complete before AddValue touches fFields, so a message can even be added to itself.
    std::string bytes = message->Flatten();
    return AddValue(name, B_MESSAGE_TYPE, bytes.data(), bytes.size());
}

// Copies a fixed-size value out. T must have exactly the size FixedSize gives for type, since
// sizeof(T) bytes are read from the stored string. On an error *value stays untouched.
template <typename T>
status_t BMessage::FindFixed(const char* name, type_code type, int32 index, T* value) const
{
    if (value == nullptr)
        return B_BAD_VALUE;
    status_t error;
    const Field* field = FindField(name, type, index, &error);
    if (field == nullptr)
        return error;
    // Copied with memcpy because the bytes of a std::string need not be aligned for T.
    std::memcpy(value, field->values[size_t(index)].data(), sizeof(T));
    return B_OK;
}

status_t BMessage::FindString(const char* name, int32 index, const char** value) const
{
    if (value == nullptr)
        return B_BAD_VALUE;
    status_t error;
    const Field* field = FindField(name, B_STRING_TYPE, index, &error);
    if (field == nullptr)
        return error;
    *value = field->values[size_t(index)].c_str();
    return B_OK;
}

status_t BMessage::FindString(const char* name, const char** value) const
{
    return FindString(name, 0, value);
}

// Copies the whole value, so the result outlives the message and later changes to the field.
status_t BMessage::FindString(const char* name, std::string* value) const
{
    if (value == nullptr)
        return B_BAD_VALUE;
    status_t error;
    const Field* field = FindField(name, B_STRING_TYPE, 0, &error);
    if (field == nullptr)
        return error;
    *value = field->values[0];
    return B_OK;
}

status_t BMessage::FindInt32(const char* name, int32 index, int32* value) const
{
    return FindFixed(name, B_INT32_TYPE, index, value);
}

status_t BMessage::FindInt32(const char* name, int32* value) const
{
    return FindFixed(name, B_INT32_TYPE, 0, value);
}

status_t BMessage::FindInt64(const char* name, int32 index, int64* value) const
{
    return FindFixed(name, B_INT64_TYPE, index, value);
}

status_t BMessage::FindInt64(const char* name, int64* value) const
{
    return FindFixed(name, B_INT64_TYPE, 0, value);
}

status_t BMessage::FindBool(const char* name, bool* value) const
{
    // Checked here because FindFixed sees only the address of the local byte, never this pointer.
    if (value == nullptr)
        return B_BAD_VALUE;
    uint8 byte = 0;
    status_t status = FindFixed(name, B_BOOL_TYPE, 0, &byte);
    if (status == B_OK)
        *value = byte != 0;
    return status;
}

status_t BMessage::FindFloat(const char* name, float* value) const
{
    return FindFixed(name, B_FLOAT_TYPE, 0, value);
}

status_t BMessage::FindRect(const char* name, BRect* value) const
{
    if (value == nullptr)
        return B_BAD_VALUE;
    float v[4];
    // Passing &v makes T float[4], so all 16 bytes are copied in the order AddRect stored them.
    status_t status = FindFixed(name, B_RECT_TYPE, 0, &v);
    if (status == B_OK)
        value->Set(v[0], v[1], v[2], v[3]);
    return status;
}

status_t BMessage::FindPoint(const char* name, BPoint* value) const
{
    if (value == nullptr)
        return B_BAD_VALUE;
    float v[2];
    status_t status = FindFixed(name, B_POINT_TYPE, 0, &v);
    if (status == B_OK)
        value->Set(v[0], v[1]);
    return status;
}

status_t BMessage::FindPointer(const char* name, void** value) const
{
    if (value == nullptr)
        return B_BAD_VALUE;
    uint64 bits = 0;
    status_t status = FindFixed(name, B_POINTER_TYPE, 0, &bits);
    if (status == B_OK)
        *value = reinterpret_cast<void*>(uintptr_t(bits));
    return status;
}

// Hands out a pointer to the stored bytes without copying. B_ANY_TYPE matches a field of whatever
// type; the caller then needs GetInfo to learn which it is.
status_t BMessage::FindData(const char* name, type_code type, int32 index, const void** data,
                            ssize_t* numBytes) const
{
    if (data == nullptr || numBytes == nullptr)
        return B_BAD_VALUE;
    status_t error;
    const Field* field = FindField(name, type, index, &error);
    if (field == nullptr)
        return error;
    const std::string& bytes = field->values[size_t(index)];
    *data = bytes.data();
    *numBytes = ssize_t(bytes.size());
    return B_OK;
}

status_t BMessage::FindData(const char* name, type_code type, const void** data,
                            ssize_t* numBytes) const
{
    return FindData(name, type, 0, data, numBytes);
}

// Parses the stored bytes into *message, replacing its contents. A failed lookup leaves *message
// as it was, but a failed parse leaves it empty.
status_t BMessage::FindMessage(const char* name, int32 index, BMessage* message) const
{
    if (message == nullptr)
        return B_BAD_VALUE;
    status_t error;
    const Field* field = FindField(name, B_MESSAGE_TYPE, index, &error);
    if (field == nullptr)
        return error;
    const std::string& bytes = field->values[size_t(index)];
    return message->Unflatten(bytes.data(), ssize_t(bytes.size()));
}

status_t BMessage::FindMessage(const char* name, BMessage* message) const
{
    return FindMessage(name, 0, message);
}

status_t BMessage::ReplaceString(const char* name, const char* value)
{
    if (value == nullptr)
        return B_BAD_VALUE;
    return ReplaceValue(name, B_STRING_TYPE, value, std::strlen(value));
}

status_t BMessage::ReplaceInt32(const char* name, int32 value)
{
    return ReplaceValue(name, B_INT32_TYPE, &value, sizeof value);
}

status_t BMessage::ReplaceBool(const char* name, bool value)
{
    uint8 byte = value ? 1 : 0;
    return ReplaceValue(name, B_BOOL_TYPE, &byte, 1);
}

// Drops the field with all its values; the others keep their order.
status_t BMessage::RemoveName(const char* name)
{
    if (name == nullptr)
        return B_BAD_VALUE;
    for (auto it = fFields.begin(); it != fFields.end(); ++it) {
        if (it->first == name) {
            // Returns at once, as erase invalidates the iterator; names are unique, so there is
            // nothing further to find.
            fFields.erase(it);
            return B_OK;
        }
    }
    return B_NAME_NOT_FOUND;
}

// Clears the fields but keeps what, unlike Unflatten, which resets both.
status_t BMessage::MakeEmpty()
{
    fFields.clear();
    return B_OK;
}

bool BMessage::IsEmpty() const { return fFields.empty(); }

bool BMessage::HasName(const char* name) const
{
    status_t error;
    // Index 0 serves as a test of existence because a stored field has at least one value. A null
    // name gives false.
    return FindField(name, B_ANY_TYPE, 0, &error) != nullptr;
}

int32 BMessage::CountNames() const { return int32(fFields.size()); }

// Either output pointer may be null when the caller does not need that part.
status_t BMessage::GetInfo(const char* name, type_code* type, int32* count) const
{
    status_t error;
    const Field* field = FindField(name, B_ANY_TYPE, 0, &error);
    if (field == nullptr)
        return error;
    if (type != nullptr)
        *type = field->type;
    if (count != nullptr)
        *count = int32(field->values.size());
    return B_OK;
}

// Writes fields in insertion order, so two messages with the same fields added in a different
// order give different bytes. UnflattenAt reads the same sequence; a change to one must be made in
// the other and in FlattenedSize.
std::string BMessage::Flatten() const
{
    std::string out(kMagic, sizeof kMagic);
    out.push_back(char(kVersion));
    out.append(3, '\0');
    PutU32(out, what);
    PutU32(out, uint32(fFields.size()));
    for (const auto& [name, field] : fFields) {
        PutU16(out, uint16(name.size()));
        out += name;
        PutU32(out, field.type);
        PutU32(out, uint32(field.values.size()));
        for (const std::string& value : field.values) {
            PutU32(out, uint32(value.size()));
            out += value;
        }
    }
    return out;
}

// Adds up what Flatten would write without building it. A message with one int32 field named "id"
// takes 16 + (2 + 2 + 4 + 4) + (4 + 4) = 36 bytes.
ssize_t BMessage::FlattenedSize() const
{
    size_t size = kHeaderSize;
    for (const auto& [name, field] : fFields) {
        size += 2 + name.size() + 4 + 4;
        for (const std::string& value : field.values)
            size += 4 + value.size();
    }
    return ssize_t(size);
}

status_t BMessage::Flatten(char* buffer, ssize_t size) const
{
    if (buffer == nullptr)
        return B_BAD_VALUE;
    std::string bytes = Flatten();
    // A buffer that is too small gets nothing at all, not a cut-off message. The sign test comes
    // first, since a negative size would pass as huge after the cast.
    if (size < 0 || size_t(size) < bytes.size())
        return B_BAD_VALUE;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return B_OK;
}

status_t BMessage::Unflatten(const char* buffer, ssize_t size)
{
    // The old contents go before the arguments are checked, so even a null buffer leaves the
    // message empty.
    fFields.clear();
    what = 0;
    if (buffer == nullptr || size < 0)
        return B_BAD_VALUE;
    status_t status = UnflattenAt(buffer, size_t(size), 0);
    if (status != B_OK) {
        // UnflattenAt may fail with what and some fields already set; this removes the partial
        // result.
        fFields.clear();
        what = 0;
    }
    return status;
}

// Reads one message from exactly size bytes; depth counts the enclosing messages.
status_t BMessage::UnflattenAt(const char* buffer, size_t size, int depth)
{
    // The outermost message has depth 0, so one inside 32 others is still read and one inside 33
    // is refused. This bounds the recursion on hostile input.
    if (depth > kMaxNesting)
        return B_BAD_DATA;
    Reader in(buffer, size);
    const char* magic;
    uint8 version, reserved;
    uint32 command, fieldCount;
    // The order matters: || stops at the first failure, so magic and version are looked at only
    // after their reads succeeded.
    if (!in.Bytes(sizeof kMagic, &magic) || std::memcmp(magic, kMagic, sizeof kMagic) != 0 ||
        !in.U8(&version) || version != kVersion)
        return B_BAD_DATA;
    for (int i = 0; i < 3; i++) {
        if (!in.U8(&reserved) || reserved != 0)
            return B_BAD_DATA;
    }
    if (!in.U32(&command) || !in.U32(&fieldCount))
        return B_BAD_DATA;
    // The smallest field behind the 15 below is a 2-byte name length, a 1-byte name, a 4-byte
    // type, a 4-byte count and the 4-byte size of one empty value. With 40 bytes left, at most 2
    // fields are accepted.
    what = command;
    // Each field takes at least 15 bytes: a count beyond that cannot be honest.
    if (fieldCount > in.Remaining() / 15)
        return B_BAD_DATA;
    // Detects duplicates without searching fFields for each name. FindField stops at the first
    // match, so a second field of the same name could never be reached.
    std::unordered_set<std::string> names;
    for (uint32 f = 0; f < fieldCount; f++) {
        uint16 nameLength;
        const char* nameBytes;
        uint32 type, valueCount;
        // Each value needs at least its 4-byte size, so with 10 bytes left a count above 2 is
        // refused. That also bounds the reserve below by the real input length instead of a number
        // the input claims.
        if (!in.U16(&nameLength) || nameLength == 0 || !in.Bytes(nameLength, &nameBytes) ||
            std::memchr(nameBytes, '\0', nameLength) != nullptr || !in.U32(&type) ||
            !in.U32(&valueCount) || valueCount == 0 || valueCount > in.Remaining() / 4)
            return B_BAD_DATA;
        std::string name(nameBytes, nameLength);
        if (!names.insert(name).second)
            return B_BAD_DATA;
        Field field{type, {}};
        field.values.reserve(valueCount);
        size_t fixed = FixedSize(type);
        for (uint32 v = 0; v < valueCount; v++) {
            uint32 valueSize;
            const char* value;
            if (!in.U32(&valueSize) || !in.Bytes(valueSize, &value))
                return B_BAD_DATA;
            // The size test must come first: once it has passed, a bool has exactly one byte and
            // value[0] exists.
            if ((fixed != 0 && valueSize != fixed) ||
                (type == B_BOOL_TYPE && uint8(value[0]) > 1))
                return B_BAD_DATA;
            // The nested message is parsed only to validate it and then dropped; the field keeps
            // the raw bytes, which FindMessage parses again. It gets exactly valueSize bytes, so
            // it cannot read into the next value.
            if (type == B_MESSAGE_TYPE) {
                BMessage nested;
                if (nested.UnflattenAt(value, valueSize, depth + 1) != B_OK)
                    return B_BAD_DATA;
            }
            field.values.emplace_back(value, valueSize);
        }
        // Appended directly, without FieldFor, because the name is already known to be new. This
        // relies on fFields being empty at the start, as Unflatten and the fresh nested message
        // ensure.
        fFields.emplace_back(std::move(name), std::move(field));
    }
    // Leftover bytes make the message malformed, for nested messages as well as the outermost one.
    return in.Remaining() == 0 ? B_OK : B_BAD_DATA;
}
