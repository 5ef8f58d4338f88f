/*
 * Changes the energy count in the save record and saves the progress after a change, except in
 * Add, where the caller saves.
 */
#include "game/state/Energy.h"

#include "game/state/SaveData.h"
#include "game/state/SaveLimits.h"
#include "game/state/SaveLoad.h"

namespace game::energy {

void Add(SaveData& record, int units) {
    record.Energy = AddWithin(record.Energy, units);
}

void Grant(int units) {
    Add(SaveData::Instance, units);
    SaveLoad::SaveProgress();
}

void Spend(int units) {
    SaveData::Instance.Energy = AddWithin(SaveData::Instance.Energy, -units, SaveLimits::kMinEnergy);
    SaveLoad::SaveProgress();
}

void ClampAtZero() {
    // Returning early spares a write of the save when the count is already zero or more.
    if (SaveData::Instance.Energy >= 0) return;
    SaveData::Instance.Energy = 0;
    SaveLoad::SaveProgress();
}

bool CanPlay() {
    return SaveData::Instance.Energy >= 1;
}

}  // namespace game::energy
