#pragma once

// The player's energy (the games that may still be started): everything that grants or spends
// it goes through here. What a lost game costs is decided by the attempt's owner (play).

namespace game {

class SaveData;

namespace energy {

// Adds the units to the record's energy, held within its limits; the caller saves (a purchase
// saves its coins and its energy together).
void Add(SaveData& record, int units);
// Adds the units and saves: a refill by the timer, a rewarded video.
void Grant(int units);
// Takes the units, down to the record's floor, and saves: a lost game.
void Spend(int units);
// A count below zero (lost games spend without a floor of 0) reads as none: set to 0 and saved.
void ClampAtZero();
// Whether a game may be started: at least one unit.
bool CanPlay();

}  // namespace energy
}  // namespace game
