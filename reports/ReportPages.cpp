/*
 * Turns a report table into pages of positioned texts and rules, measuring text only through the
 * width function it is given. Layout moves a cursor, fY, down the current page: each section's
 * header, its records, then the notes, and a block that would pass kBottom first opens a new page.
 * Heights are computed from the wrapped lines before anything is drawn, so the decision to move on
 * comes before the first text of a block. Page numbers go in last, when the number of pages is
 * known.
 */
#include "reports/ReportPages.h"

#include <algorithm>
#include <map>
#include <unordered_map>

namespace {

constexpr float kTitleSize = 12;
constexpr float kHeadingSize = 8;
constexpr float kSectionSize = 9;
constexpr float kCellSize = 7;
constexpr float kLine = 9;      // a line of a cell
constexpr float kPad = 2;       // inside a cell, each side
constexpr float kBottom = 750;  // rows end above it
constexpr float kFooter = 768;  // the page number's baseline
constexpr size_t kMostLines = 8; // of one cell; the rest is cut

// A UTF-8 text's characters (whole code points).
std::vector<std::string> Characters(const std::string& text)
{
    // The lead byte gives the length: "ł" starts with 0xC5 and is taken as two bytes. A stray
    // continuation byte counts as one, and substr stops at the end of a sequence cut short, so the
    // loop always moves on.
    std::vector<std::string> characters;
    for (size_t i = 0; i < text.size();) {
        size_t length = 1;
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        if (lead >= 0xF0)
            length = 4;
        else if (lead >= 0xE0)
            length = 3;
        else if (lead >= 0xC0)
            length = 2;
        characters.push_back(text.substr(i, length));
        i += length;
    }
    return characters;
}

// Where a word too long for a line may break: after "-" or "/".
std::vector<std::string> Pieces(const std::string& word)
{
    // The mark stays with the piece before it: "FV/2027/01" gives "FV/", "2027/" and "01". A word
    // ending in a mark leaves an empty last piece, which is dropped.
    std::vector<std::string> pieces(1);
    for (char c : word) {
        pieces.back() += c;
        if (c == '-' || c == '/')
            pieces.emplace_back();
    }
    if (pieces.back().empty())
        pieces.pop_back();
    return pieces;
}

// The words of a text, each with the blank after it.
std::vector<std::string> Words(const std::string& text)
{
    // Joined again, the words give the text back unchanged; two blanks in a row make a word of a
    // single blank.
    std::vector<std::string> words(1);
    for (char c : text) {
        words.back() += c;
        if (c == ' ')
            words.emplace_back();
    }
    if (words.back().empty())
        words.pop_back();
    return words;
}

std::string TrimEnd(std::string text)
{
    // Wrap measures and stores its lines without trailing blanks, so the blank kept after a word
    // never pushes that word onto the next line.
    while (!text.empty() && text.back() == ' ')
        text.pop_back();
    return text;
}

// The widths measured so far: a report repeats its dates, rates, buyers and words.
class Widths {
public:
    // Keeps a reference, so the function measured with must outlive this object.
    explicit Widths(const ReportPages::Width& measure) : fMeasure(measure) {}

    float operator()(const std::string& text, bool bold, float size)
    {
        std::unordered_map<std::string, float>& known = fKnown[{bold, size}];
        auto found = known.find(text);
        if (found != known.end())
            return found->second;
        const float width = fMeasure(text, bold, size);
        known.emplace(text, width);
        return width;
    }

private:
    const ReportPages::Width& fMeasure;
    std::map<std::pair<bool, float>, std::unordered_map<std::string, float>> fKnown; // by font
};

// One run over one table. It refers to the caller's table and width function without copying them,
// and Run gives its pages away, so a Layout is made, run once and dropped.
class Layout {
public:
    Layout(const ReportTable& table, const ReportPages::Width& width)
        : fTable(table), fWidths(width), fWidth([this](const std::string& text, bool bold, float size) {
              // Wrap takes a plain width function, so this wrapper sends its measuring through the
              // cache too. It holds this, so a copy of a Layout would go on using the first one's
              // cache.
              return fWidths(text, bold, size);
          })
    {
    }

    std::vector<ReportPage> Run()
    {
        NewPage();
        for (const ReportSection& section : fTable.sections)
            LaySection(section);
        LayNotes();
        Number();
        return std::move(fPages);
    }

private:
    ReportPage& Page() { return fPages.back(); }
    void Text(float x, float y, const std::string& text, bool bold, float size)
    {
        Page().texts.push_back({x, y, text, bold, size});
    }
    void Rule(float y) { Page().rules.push_back({ReportPages::kLeft, y, ReportPages::kRight, y}); }

    // Leaves fY at the first free place under the page's top. Three heading lines on the first
    // page bring it to 54 + 3 * 10 + 4 = 88; later pages start at 44, under the small title and
    // its rule.
    void NewPage()
    {
        fPages.emplace_back();
        if (fPages.size() == 1) {
            Text(ReportPages::kLeft, 40, fTable.title, true, kTitleSize);
            fY = 54;
            for (const std::string& line : fTable.heading) {
                Text(ReportPages::kLeft, fY, line, false, kHeadingSize);
                fY += 10;
            }
            fY += 4;
        } else {
            Text(ReportPages::kLeft, 30, fTable.title, false, kHeadingSize);
            Rule(34);
            fY = 44;
        }
    }

    using Lines = std::vector<std::vector<std::string>>; // per column, its lines

    // Which cells of a row: every one, only those of the columns named once per record,
    // or all the others.
    enum class Part { kAll, kFirstOnly, kRest };

    // Gives one entry per column, empty for a cell that is missing or not in the wanted part, so
    // that DrawCells can index by column. A total row is measured in bold because it is drawn in
    // bold.
    Lines CellLines(const ReportSection& section, const ReportRow& row, Part part = Part::kAll) const
    {
        Lines lines;
        for (size_t i = 0; i < section.columns.size(); i++) {
            const ReportColumn& column = section.columns[i];
            const ReportCell* cell = i < row.cells.size() ? &row.cells[i] : nullptr;
            const bool wanted = part == Part::kAll || (part == Part::kFirstOnly) == column.firstOnly;
            if (cell == nullptr || !wanted)
                lines.emplace_back();
            else if (cell->amount)
                lines.push_back({cell->PageText()});
            else
                lines.push_back(ReportPages::Wrap(cell->text, column.width - 2 * kPad, row.total, kCellSize, fWidth));
        }
        return lines;
    }

    // A row without any lines still takes the height of one: 1 * 9 + 2 = 11 units. A cell of three
    // lines makes it 29.
    static float Height(const Lines& lines)
    {
        size_t most = 1;
        for (const auto& cell : lines)
            most = std::max(most, cell.size());
        return float(most) * kLine + 2;
    }

    // The cells' lines, the first lines' baselines below `top`.
    void DrawCells(const ReportSection& section, const Lines& lines, bool bold, float top)
    {
        float x = ReportPages::kLeft;
        for (size_t i = 0; i < section.columns.size(); i++) {
            const ReportColumn& column = section.columns[i];
            float y = top + kLine - 2;
            for (const std::string& line : lines[i]) {
                // A flush-right line starts as far left as its own measured width needs to end 2
                // units before the column's edge, so each line of a cell is placed separately.
                const float at = column.right ? x + column.width - kPad - fWidth(line, bold, kCellSize) : x + kPad;
                Text(at, y, line, bold, kCellSize);
                y += kLine;
            }
            x += column.width;
        }
    }

    void DrawRow(const ReportSection& section, const Lines& lines, bool bold)
    {
        DrawCells(section, lines, bold, fY);
        fY += Height(lines);
    }

    // The column names, as a bold row.
    static ReportRow TitleRow(const ReportSection& section)
    {
        ReportRow titles;
        for (const ReportColumn& column : section.columns)
            titles.cells.push_back(ReportCell::Text(column.title));
        // Marked as a total so that CellLines measures the names in bold, as LayHeader draws them.
        titles.total = true;
        return titles;
    }

    void LayHeader(const ReportSection& section, bool again)
    {
        if (!section.title.empty()) {
            fY += 6;
            Text(ReportPages::kLeft, fY + kSectionSize, section.title + (again ? " (cd.)" : ""), true, kSectionSize);
            fY += kSectionSize + 6;
        }
        DrawRow(section, CellLines(section, TitleRow(section)), true);
        Rule(fY);
        fY += 1;
    }

    void LaySection(const ReportSection& section)
    {
        // Adds up beforehand the steps LayHeader takes, so the two must change together. With
        // one-line column names this is 6 + 9 + 6 + 11 + 1 = 33; with 11 more for a one-line row,
        // a section that would start below 706 goes to a new page.
        const float header = 6 + kSectionSize + 6 + Height(CellLines(section, TitleRow(section))) + 1;
        // A section's title is never left alone at a page's foot.
        if (fY + header + kLine + 2 > kBottom)
            NewPage();
        LayHeader(section, false);
        for (size_t first = 0; first < section.rows.size();)
            first = LayRecord(section, first);
    }

    // The row at `first` with the rows that continue it, as one block never split between
    // pages: the cells named once per record at its top, the others row under row.
    // Returns the row after the block.
    size_t LayRecord(const ReportSection& section, size_t first)
    {
        // The first row is taken whether or not it is marked continued, so each call moves on by
        // at least one row.
        size_t end = first + 1;
        while (end < section.rows.size() && section.rows[end].continued)
            end++;
        const ReportRow& row = section.rows[first];
        const bool single = end - first == 1;
        // A lone row is laid whole through rest. Only a longer block has its once-per-record cells
        // apart, so that a tall name can run down beside the rows that follow.
        const Lines head = single ? Lines() : CellLines(section, row, Part::kFirstOnly);
        std::vector<Lines> rest;
        float restHeight = 0;
        for (size_t i = first; i < end; i++) {
            rest.push_back(CellLines(section, section.rows[i], single ? Part::kAll : Part::kRest));
            restHeight += Height(rest.back());
        }
        // The taller side decides: a four-line name needs 4 * 9 + 2 = 38 and three one-line rows 3
        // * 11 = 33, so the block takes 38.
        const float height = std::max(single ? 0 : Height(head), restHeight);
        if (fY + height > kBottom) {
            NewPage();
            LayHeader(section, true);
        }
        if (row.total)
            Rule(fY);
        if (!single)
            DrawCells(section, head, row.total, fY);
        float top = fY;
        for (const Lines& lines : rest) {
            DrawCells(section, lines, row.total, top);
            top += Height(lines);
        }
        fY += height;
        return end;
    }

    void LayNotes()
    {
        if (fTable.notes.empty())
            return;
        fY += 8;
        for (const std::string& note : fTable.notes) {
            for (const std::string& line :
                 ReportPages::Wrap(note, ReportPages::kRight - ReportPages::kLeft, false, kCellSize, fWidth)) {
                // Notes may break between any two lines, and the new page carries on without a
                // section header.
                if (fY + kLine > kBottom)
                    NewPage();
                Text(ReportPages::kLeft, fY + kLine - 2, line, false, kCellSize);
                fY += kLine;
            }
        }
    }

    // Must run after all the laying out, when fPages has its final size. It writes into each page
    // directly, as Text reaches only the last one.
    void Number()
    {
        const std::string of = " z " + std::to_string(fPages.size());
        for (size_t i = 0; i < fPages.size(); i++) {
            const std::string text = "Strona " + std::to_string(i + 1) + of;
            fPages[i].texts.push_back(
                {ReportPages::kRight - fWidth(text, false, kCellSize), kFooter, text, false, kCellSize});
            fPages[i].texts.push_back({ReportPages::kLeft, kFooter, "Kolvex · " + fTable.title, false, kCellSize});
        }
    }

    const ReportTable& fTable;
    Widths fWidths;
    const ReportPages::Width fWidth;
    std::vector<ReportPage> fPages;
    float fY = 0;
};

} // namespace

std::vector<ReportPage> ReportPages::Lay(const ReportTable& table, const Width& width)
{
    return Layout(table, width).Run();
}

std::vector<std::string> ReportPages::Wrap(const std::string& text, float room, bool bold, float size,
                                           const Width& width)
{
    auto fits = [&](const std::string& candidate) { return width(TrimEnd(candidate), bold, size) <= room; };
    // Most cells fit whole.
    if (text.find('\n') == std::string::npos && fits(text))
        return {TrimEnd(text)};
    std::vector<std::string> lines;
    std::string line;
    auto end = [&] {
        // A line of nothing but blanks is dropped instead of leaving an empty line.
        if (!TrimEnd(line).empty())
            lines.push_back(TrimEnd(line));
        line.clear();
    };
    // Lines break between words; a word wider than a line after "-" or "/", and a piece
    // still wider between characters.
    for (const std::string& word : Words(text)) {
        if (fits(line + word)) {
            line += word;
            continue;
        }
        // The word gets a new line. One too wide even for that goes on below with line empty.
        end();
        if (fits(word)) {
            line = word;
            continue;
        }
        for (const std::string& piece : Pieces(word)) {
            if (fits(line + piece)) {
                line += piece;
                continue;
            }
            end();
            // What the last character leaves in line stays open, so the next piece or word can
            // follow on the same line.
            for (const std::string& character : Characters(piece)) {
                // A character wider than the room still gets a line to itself.
                if (!line.empty() && !fits(line + character))
                    end();
                line += character;
            }
        }
    }
    end();
    if (lines.empty())
        lines.emplace_back();
    // Notes pass through here too, so the limit holds for them as well: of 11 lines the first 8
    // stay and the eighth ends in "…".
    if (lines.size() > kMostLines) {
        lines.resize(kMostLines);
        lines.back() += "…";
    }
    return lines;
}
