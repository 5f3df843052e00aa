/*
 * Turns a report table into CSV text and writes it out. Text walks the table from title to notes
 * and passes each value through Field, which settles prefix and quotes; Save splits the path and
 * hands the finished text to OutputFolder.
 */
#include "reports/ReportCsv.h"

#include "ksef/OutputFolder.h"

namespace {

// Amounts skip the apostrophe so that "-12,50" stays a number. For texts it goes in before the
// quoting and so ends up inside the quotes: =a;b becomes "'=a;b". A quote within a quoted value is
// doubled.
std::string Field(const std::string& text, bool amount)
{
    std::string value = text;
    if (!amount && !value.empty() && std::string("=+-@\t\r").find(value[0]) != std::string::npos)
        value.insert(0, "'");
    if (value.find_first_of(";\"\r\n") == std::string::npos)
        return value;
    std::string quoted = "\"";
    for (char c : value)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

void Line(std::string* out, const std::vector<std::string>& fields)
{
    for (size_t i = 0; i < fields.size(); i++)
        *out += (i > 0 ? ";" : "") + Field(fields[i], false);
    *out += "\r\n";
}

} // namespace

std::string ReportCsv::Text(const ReportTable& table)
{
    std::string out = "\xEF\xBB\xBF";
    Line(&out, {table.title});
    for (const std::string& line : table.heading)
        Line(&out, {line});
    for (const ReportSection& section : table.sections) {
        out += "\r\n";
        if (!section.title.empty())
            Line(&out, {section.title});
        std::vector<std::string> titles;
        for (const ReportColumn& column : section.columns)
            titles.push_back(column.title);
        Line(&out, titles);
        for (const ReportRow& row : section.rows) {
            for (size_t i = 0; i < row.cells.size(); i++)
                out += (i > 0 ? ";" : "") + Field(row.cells[i].CsvText(), row.cells[i].amount);
            out += "\r\n";
        }
    }
    if (!table.notes.empty())
        out += "\r\n";
    for (const std::string& note : table.notes)
        Line(&out, {note});
    return out;
}

bool ReportCsv::Save(const ReportTable& table, const std::string& path, std::string* error)
{
    const size_t slash = path.rfind('/');
    // Keeps the slash itself for a file in the root: "/a.csv" gives "/", while "/x/a.csv" gives
    // "/x".
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    std::string reason;
    // An empty name fails before any writing and leaves no reason, so the message then ends in a
    // plain full stop.
    if (name.empty() || !OutputFolder(folder).Write(name, Text(table), &reason)) {
        *error = "Nie można zapisać pliku " + path + (reason.empty() ? "." : ": " + reason + ".");
        return false;
    }
    return true;
}
