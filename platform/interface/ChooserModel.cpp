/*
 * Sorts a list of choices once and filters it by substring for a Qt list view. SetChoices fixes
 * the order, and from then on a choice is known by its index in fChoices; Search only rebuilds
 * fRows, the indexes that match. ChoiceOf and RowOf translate between the view's rows and those
 * indexes.
 */
#include "platform/interface/ChooserModel.h"

#include <algorithm>
#include <cstring>
#include <numeric>

#include "platform/columnlist/CLVCollator.h"
#include "platform/columnlist/CLVTextFold.h"

void ChooserModel::SetChoices(std::vector<Choice> choices)
{
    // Each label's collation key once, in one buffer; the choices are sorted by them.
    std::string keys;
    std::vector<uint32> starts;
    starts.reserve(choices.size());
    for (const Choice& choice : choices) {
        // Offsets are kept instead of pointers because keys may move in memory while it grows.
        starts.push_back(static_cast<uint32>(keys.size()));
        CLVCollator::AppendKey(choice.label.c_str(), &keys);
    }
    std::vector<uint32> order(choices.size());
    std::iota(order.begin(), order.end(), 0u);
    // strcmp reads from an offset up to the next NUL, so this relies on AppendKey ending each key
    // with one.
    std::stable_sort(order.begin(), order.end(), [&](uint32 a, uint32 b) {
        return std::strcmp(keys.data() + starts[a], keys.data() + starts[b]) < 0;
    });
    beginResetModel();
    fChoices.clear();
    fChoices.reserve(choices.size());
    for (uint32 place : order)
        fChoices.push_back(std::move(choices[place]));
    // The rows and folded text belong to the old choices, so a search has to be run again after
    // this.
    fSearching = false;
    fRows.clear();
    fFolded.clear();
    fStarts.clear();
    endResetModel();
}

void ChooserModel::Search(const std::string& text)
{
    const std::string folded = CLVTextFold::Fold(text.c_str());
    // An empty fStarts means the search text has not been built since the last SetChoices.
    if (!folded.empty() && fStarts.empty() && !fChoices.empty()) {
        fStarts.reserve(fChoices.size());
        for (const Choice& choice : fChoices) {
            fStarts.push_back(static_cast<uint32>(fFolded.size()));
            CLVTextFold::Append(choice.label.c_str(), &fFolded);
            fFolded.push_back('\x1f'); // no search spans label and detail
            CLVTextFold::Append(choice.detail.c_str(), &fFolded);
            // The NUL stops strstr at the end of this choice. Folded texts "ab" and "cd" take 2 +
            // 1 + 2 + 1 bytes, so the next choice starts 6 further on.
            fFolded.push_back('\0');
        }
    }
    beginResetModel();
    fSearching = !folded.empty();
    fRows.clear();
    // Going upwards keeps fRows ascending, which the binary search in RowOf needs.
    for (size_t choice = 0; fSearching && choice < fStarts.size(); choice++) {
        if (std::strstr(fFolded.data() + fStarts[choice], folded.c_str()) != nullptr)
            fRows.push_back(static_cast<int32>(choice));
    }
    endResetModel();
}

int32 ChooserModel::ChoiceOf(int row) const
{
    if (row < 0 || row >= rowCount())
        return -1;
    return fSearching ? fRows[static_cast<size_t>(row)] : row;
}

int ChooserModel::RowOf(int32 choice) const
{
    if (choice < 0 || static_cast<size_t>(choice) >= fChoices.size())
        return -1;
    if (!fSearching)
        return choice;
    // With fRows 2, 5, 9, choice 5 gives row 1, while choice 6 stops at 9 and gives -1.
    auto found = std::lower_bound(fRows.begin(), fRows.end(), choice);
    return found != fRows.end() && *found == choice ? static_cast<int>(found - fRows.begin()) : -1;
}

int ChooserModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return static_cast<int>(fSearching ? fRows.size() : fChoices.size());
}

QVariant ChooserModel::data(const QModelIndex& index, int role) const
{
    const int32 choice = index.isValid() ? ChoiceOf(index.row()) : -1;
    if (choice < 0 || role != Qt::DisplayRole)
        return QVariant();
    const Choice& shown = fChoices[static_cast<size_t>(choice)];
    QString text = QString::fromUtf8(shown.label.c_str());
    if (!shown.detail.empty())
        text += QStringLiteral("   ") + QString::fromUtf8(shown.detail.c_str());
    return text;
}
