#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/SupportDefs.h"
#include "platform/interface/BPoint.h"
#include "platform/interface/BRect.h"

// A command code with named, typed fields. Flatten/Unflatten use the kit's own
// binary format, documented in BMessage.cpp; Unflatten checks every byte it reads.
class BMessage {
public:
    BMessage();
    explicit BMessage(uint32 what);
    BMessage(const BMessage& other);
    BMessage& operator=(const BMessage& other);
    ~BMessage();

    uint32 what;

    status_t AddString(const char* name, const char* value);
    status_t AddString(const char* name, const std::string& value);
    status_t AddInt32(const char* name, int32 value);
    status_t AddInt64(const char* name, int64 value);
    status_t AddBool(const char* name, bool value);
    status_t AddFloat(const char* name, float value);
    status_t AddRect(const char* name, BRect value);
    status_t AddPoint(const char* name, BPoint value);
    // The pointer is kept as a number; it never survives Flatten in a useful way.
    status_t AddPointer(const char* name, const void* value);
    status_t AddData(const char* name, type_code type, const void* data, ssize_t numBytes);
    status_t AddMessage(const char* name, const BMessage* message);

    // Find*: B_OK and the value, or B_NAME_NOT_FOUND / B_BAD_TYPE / B_BAD_INDEX.
    // Returned pointers stay valid while the message lives and the field is unchanged.
    status_t FindString(const char* name, int32 index, const char** value) const;
    status_t FindString(const char* name, const char** value) const;
    status_t FindString(const char* name, std::string* value) const;
    status_t FindInt32(const char* name, int32 index, int32* value) const;
    status_t FindInt32(const char* name, int32* value) const;
    status_t FindInt64(const char* name, int32 index, int64* value) const;
    status_t FindInt64(const char* name, int64* value) const;
    status_t FindBool(const char* name, bool* value) const;
    status_t FindFloat(const char* name, float* value) const;
    status_t FindRect(const char* name, BRect* value) const;
    status_t FindPoint(const char* name, BPoint* value) const;
    status_t FindPointer(const char* name, void** value) const;
    status_t FindData(const char* name, type_code type, int32 index, const void** data,
                      ssize_t* numBytes) const;
    status_t FindData(const char* name, type_code type, const void** data,
                      ssize_t* numBytes) const;
    status_t FindMessage(const char* name, int32 index, BMessage* message) const;
    status_t FindMessage(const char* name, BMessage* message) const;

    status_t ReplaceString(const char* name, const char* value);
    status_t ReplaceInt32(const char* name, int32 value);
    status_t ReplaceBool(const char* name, bool value);
    status_t RemoveName(const char* name);
    status_t MakeEmpty();
    bool IsEmpty() const;
    bool HasName(const char* name) const;
    int32 CountNames() const;
    // B_OK with the field's type and number of values.
    status_t GetInfo(const char* name, type_code* type, int32* count) const;

    ssize_t FlattenedSize() const;
    // Writes FlattenedSize() bytes into buffer (which has room for size bytes).
    status_t Flatten(char* buffer, ssize_t size) const;
    std::string Flatten() const;
    // Replaces this message by the one in the bytes; on any malformed input returns
    // B_BAD_DATA (or B_BAD_VALUE for a null buffer) and leaves the message empty.
    status_t Unflatten(const char* buffer, ssize_t size);
    status_t Unflatten(const std::string& bytes) { return Unflatten(bytes.data(), (ssize_t)bytes.size()); }

    // Unflatten refuses messages nested deeper than this.
    static constexpr int kMaxNesting = 32;

private:
    struct Field {
        type_code type;
        std::vector<std::string> values; // raw bytes of each value
    };
    status_t AddValue(const char* name, type_code type, const void* data, size_t size);
    status_t ReplaceValue(const char* name, type_code type, const void* data, size_t size);
    Field* FieldFor(const char* name, type_code type, status_t* error);
    const Field* FindField(const char* name, type_code type, int32 index, status_t* error) const;
    template <typename T> status_t FindFixed(const char* name, type_code type, int32 index, T* value) const;
    status_t UnflattenAt(const char* buffer, size_t size, int depth);

    std::vector<std::pair<std::string, Field>> fFields; // in insertion order
};
