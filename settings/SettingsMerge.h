#pragma once
// How a save combines this store's lists with what another process saved meanwhile.

#include "settings/SettingsJson.h"

namespace ztm {

// A three-way merge of `base` (what this side last read from or wrote to the file), `mine`
// (what it holds now) and `theirs` (what the file holds now).
//
// Sets are matched by name (the n-th set of a name with the n-th of that name on the other
// side), ticket entries by ticket. An element changed on one side only takes that side's
// version; changed on both, the saving side's version wins. An element deleted on one side
// stays deleted unless the other side changed it; then the saving side decides. Elements that
// only the other side added are appended after ours, in their order.
//
// A set's current flag merges apart from the rest of the set: applying a set elsewhere
// rewrites every flag, and that must not undo another process's edits of the sets' contents.
// With `mineChoseCurrent` (this side applied or saved a set since `base`) every flag is mine,
// and a set only they have is not current: this side's choice is the newer one, and taking
// some flags from each side could leave two sets flagged.
//
// A list that this side did not change comes out as `theirs`, in their order; with `theirs`
// equal to `base` the result is exactly `mine`.
SettingsDocument mergeSettings(const SettingsDocument& base, const SettingsDocument& mine,
                               const SettingsDocument& theirs, bool mineChoseCurrent = false);

}  // namespace ztm
