/*
 * Checks the shared game state reached through GameManager::Instance: its start values, that later
 * calls return the same object with earlier changes kept, and that ResetForTests puts the start
 * values back.
 */
#include "game/state/GameManager.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class GameManagerTest : public ::testing::Test {
protected:
    // The instance outlives a single test, so it is reset on both sides: before, against whatever
    // ran earlier, and after, so that nothing leaks into later tests.
    void SetUp() override { GameManager::ResetForTests(); }
    void TearDown() override { GameManager::ResetForTests(); }
};

TEST_F(GameManagerTest, FirstUseHasStartValues) {
    const GameManager& gm = GameManager::Instance();
    // The one number here that does not start at zero.
    EXPECT_EQ(gm.CurrentGun, 1);
    for (int value : {gm.SessionStatus, gm.BallCounter, gm.prev, gm.BallMaterial, gm.BallMissed,
                      gm.SideBarValue, gm.RandomBgValue}) {
        EXPECT_EQ(value, 0);
    }
    for (bool flag : {gm.Initialized, gm.LevelUp, gm.net, gm.UseGun, gm.FreezeTutorial, gm.NetTutorial,
                      gm.DeaAccTutorial, gm.GunUse, gm.HookUse, gm.BallSize, gm.finish, gm.BallCatch, gm.Hit,
                      gm.repaired, gm.Over, gm.SpecialballCount}) {
        EXPECT_FALSE(flag);
    }
}

TEST_F(GameManagerTest, LaterUsesSeeTheSameInstanceAndItsChanges) {
    GameManager& first = GameManager::Instance();
    first.BallCounter += 1;
    first.BallCounter += 1;  // two catches in one step
    first.Over = true;
    GameManager& again = GameManager::Instance();
    // Compares addresses, since equal values alone could also come from a copy.
    EXPECT_EQ(&first, &again);
    EXPECT_EQ(again.BallCounter, 2);
    EXPECT_TRUE(again.Over);
}

TEST_F(GameManagerTest, ResetForTestsStartsAfresh) {
    GameManager::Instance().Initialized = true;
    GameManager::ResetForTests();
    EXPECT_FALSE(GameManager::Instance().Initialized);
}

}  // namespace
}  // namespace game
