#pragma once
#include "platform/app/SupportDefs.h"

class dbSQL;

// How many bytes a unit of measure may take where it is typed: the dictionary's own
// field takes kUnitBytes; a line's or a product's unit field takes at least the
// dictionary's longest unit ("usł.", "opak."), so none it lists is cut when typed.
constexpr int32 kUnitBytes = 10;

// The byte limit of a unit field over the connection's dictionary: 4, or the longest
// unit stored when that is longer.
int32 UnitFieldBytes(dbSQL& db);
