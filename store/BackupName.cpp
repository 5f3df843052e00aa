/*
 * Builds the names of backup copies and recognises them again. Make alone knows how a name is put
 * together; Parse cuts a date and a possible time out by position, has Make build each candidate
 * and accepts only an exact match. The two therefore cannot drift apart, but a new kind must also
 * join the list in Parse.
 */
#include "store/BackupName.h"

namespace {

const char kPrefix[] = "data-";
const char kSuffix[] = ".db";
const char kAtEndTag[] = "-koniec";
const char kBeforeRestoreTag[] = "-przed";

bool Digits(const std::string& text, size_t from, size_t count)
{
    if (from + count > text.size())
        return false;
    for (size_t i = from; i < from + count; i++) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

// Tests the shape only: "2025-99-99" passes.
bool IsDate(const std::string& text)
{
    return text.size() == 10 && Digits(text, 0, 4) && text[4] == '-' && Digits(text, 5, 2) &&
           text[7] == '-' && Digits(text, 8, 2);
}

bool IsTime(const std::string& text)
{
    return text.size() == 6 && Digits(text, 0, 6);
}

} // namespace

std::string BackupName::Make(Kind kind, const std::string& date, const std::string& time)
{
    if (!IsDate(date))
        return std::string();
    switch (kind) {
    case kDaily:
        return kPrefix + date + kSuffix;
    case kAtEnd:
        if (time.empty())
            return kPrefix + date + kAtEndTag + kSuffix;
        if (!IsTime(time))
            return std::string();
        return kPrefix + date + "-" + time + kAtEndTag + kSuffix;
    case kBeforeRestore:
        if (!IsTime(time))
            return std::string();
        return kPrefix + date + "-" + time + kBeforeRestoreTag + kSuffix;
    }
    return std::string();
}

bool BackupName::Parse(const std::string& fileName)
{
    const size_t prefix = sizeof kPrefix - 1;
    if (fileName.compare(0, prefix, kPrefix) != 0 || fileName.size() < prefix + 10)
        return false;
    // In "data-2025-03-01-181500-koniec.db" the date starts at 5 and the time at 16. An untimed
    // end copy yields "koniec" as its time, which Make refuses, and matches through the empty time
    // instead.
    const std::string parsedDate = fileName.substr(prefix, 10);
    // A copy made before a restore has a time ("-HHMMSS-przed.db"), an end copy may.
    const std::string parsedTime =
        fileName.size() > prefix + 11 ? fileName.substr(prefix + 11, 6) : std::string();
    for (Kind candidate : {kDaily, kAtEnd, kBeforeRestore}) {
        for (const std::string& candidateTime : {std::string(), parsedTime}) {
            const std::string made = Make(candidate, parsedDate, candidateTime);
            if (!made.empty() && made == fileName) {
                // The members are set only after a match, so a refused name leaves them alone.
                kind = candidate;
                date = parsedDate;
                time = candidateTime;
                return true;
            }
        }
    }
    return false;
}
