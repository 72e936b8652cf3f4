/*
 * Checks the stage loader in two ways: the shipped layout must load with its known unlock order
 * and costs, and a layout with a single edit must be refused with one exact message. The damaged
 * texts are made in memory by StageText and Edited and handed to FromJson, so the layout on disk
 * is never altered. Because the edits look for literal pieces of that file, a change to its values
 * or even its spacing has to be followed here.
 */
#include <gtest/gtest.h>

#include <string>

#include "content/StageLayout.h"
#include "platform/Resources.h"

using content::StageLayout;

namespace {

// Uses EXPECT because a gtest ASSERT cannot stand in a function that returns a value; after a
// failed read the caller goes on with whatever the text holds.
std::string StageText() {
    std::string text;
    EXPECT_TRUE(platform::Resources::TryLoadJson("Stages/Stage1", text));
    return text;
}

// Replaces the first occurrence of `from` in the shipped layout.
std::string Edited(const std::string& from, const std::string& to) {
    std::string text = StageText();
    // Only the first match is changed, so `from` has to be long enough to hit the intended entry
    // first. A lone "{" is the document's opening brace.
    size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // A missing piece has already failed the test above; the guard is there because replace at
    // npos would throw.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

}  // namespace

TEST(StageLayoutTest, ShippedStageHasTheUnlockOrderAndCosts) {
    StageLayout s;
    std::string error;
    ASSERT_TRUE(StageLayout::Load("Stages/Stage1", s, error)) << error;
    const std::vector<std::pair<std::string, int>> order = {
        {"CashRegister0", 0},     {"MeatGenerator0", 0}, {"EggGreanConverter0", 0}, {"EggGreanStand0", 20},
        {"EggRedConverter0", 60}, {"EggRedStand0", 100}, {"Clerk0", 150},           {"Clerk1", 250}};
    // Stops the test here on a mismatch, since the loop indexes ReleaseOrder by the length of the
    // expected list.
    ASSERT_EQ(s.ReleaseOrder.size(), order.size());
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(s.ReleaseOrder[i], order[i].first);
        EXPECT_EQ(s.FindObject(order[i].first)->Cost, order[i].second) << order[i].first;
    }
    // These two objects are in the layout but not in the release order above, so their costs need
    // a check of their own.
    EXPECT_EQ(s.FindObject("MeatGenerator1")->Cost, 300);
    EXPECT_EQ(s.FindObject("Clerk2")->Cost, 400);
    EXPECT_EQ(s.FindObject("Clerk1")->Task, 2);
    EXPECT_EQ(s.BonusValue, 20);
    EXPECT_EQ(s.Kind(content::ObjectKind::DisplayStand).Slots.size(), 12u);
}

TEST(StageLayoutTest, BadEntriesNameTheFileAndTheEntry) {
    // One edit and the whole message it must give. Indexes in messages count from zero: the cost
    // of 20 belongs to the fourth object, so removing it is reported at Objects[3].
    struct Case {
        std::string from, to, message;
    };
    // Most edits break a single rule, so that one message is the only right answer. Where two
    // entries clash, the message names one and refers to the other: giving the clerk at Objects[7]
    // the ID 0 is reported there, as a repeat of another Clerk.
    const std::vector<Case> cases = {
        {"\"Cost\": 20,", "", "Stages/Stage1.json: Objects[3].Cost: missing"},
        {"\"Cost\": 60", "\"Cost\": -5", "Stages/Stage1.json: Objects[4].Cost: must be at least 0"},
        {"\"Item\": \"Meat\"", "\"Item\": \"Milk\"",
         "Stages/Stage1.json: Objects[1].Item: unknown item \"Milk\""},
        {"\"Kind\": \"Clerk\", \"Facility\": \"Clerk\", \"ID\": 1,",
         "\"Kind\": \"Clerk\", \"Facility\": \"Clerk\", \"ID\": 0,",
         "Stages/Stage1.json: Objects[7].ID: another Clerk has ID 0"},
        // Names the layout's enumerations do not have (undefined places nothing).
        {"\"Task\": \"CarryItem\"", "\"Task\": \"Carry\"",
         "Stages/Stage1.json: Objects[6].Task: unknown task \"Carry\""},
        {"\"Facility\": \"Clerk\", \"ID\": 2", "\"Facility\": \"undefined\", \"ID\": 2",
         "Stages/Stage1.json: Objects[9].Facility: unknown facility \"undefined\""},
        {"\"Kind\": \"Clerk\", \"Facility\": \"Clerk\", \"ID\": 2",
         "\"Kind\": \"clerk\", \"Facility\": \"Clerk\", \"ID\": 2",
         "Stages/Stage1.json: Objects[9].Kind: unknown kind \"clerk\""},
        {"\"Clerk0\", \"Clerk1\"", "\"Clerk0\", \"Clerk9\"",
         "Stages/Stage1.json: ReleaseOrder[7]: no object is named \"Clerk9\""},
        {"\"Export\": { \"Pos\"", "\"Exports\": { \"Pos\"",
         "Stages/Stage1.json: Kinds.ItemConverter.Floors.Export: missing"},
        {"\"Size\": [14, 20]", "\"Size\": [14]",
         "Stages/Stage1.json: Shop.Size: must be a list of 2 numbers"},
        {"\"MoveSpeed\": 100", "\"MoveSpeed\": \"fast\"",
         "Stages/Stage1.json: Avatar.MoveSpeed: must be a number"},
        {"{", "[", "Stages/Stage1.json: not a JSON object"},
        // Floors that overlap: within a kind, between objects, and the bonus pile's.
        {"\"Export\": { \"Pos\": [1.2, 0, -1.8]", "\"Export\": { \"Pos\": [-0.4, 0, -1.8]",
         "Stages/Stage1.json: Kinds.ItemConverter.Floors.Import: overlaps Floors.Export"},
        {"\"Pos\": [0.6, 0, -2.4]", "\"Pos\": [-2.0, 0, -2.4]",
         "Stages/Stage1.json: Objects[5].Pos: its floor \"Floor\" overlaps the floor \"Floor\" of Objects[3] "
         "(\"EggGreanStand0\")"},
        {"\"Pos\": [-2, 0, -7.2]", "\"Pos\": [-4, 0, -4]",
         "Stages/Stage1.json: BonusPile.Pos: its floor overlaps the floor \"Floor\" of Objects[3] "
         "(\"EggGreanStand0\")"},
        // What the walls do not close in.
        {"\"Pos\": [-4.5, 0, 8.3]", "\"Pos\": [-4.5, 0, 9.5]",
         "Stages/Stage1.json: Objects[1].Pos: its body reaches past the shop's walls"},
        {"\"PlayerStart\": [0, 0, -7.2]", "\"PlayerStart\": [0, 0, -12]",
         "Stages/Stage1.json: PlayerStart: is outside the shop's walls"},
        {"\"EntranceWidth\": 3", "\"EntranceWidth\": 14",
         "Stages/Stage1.json: Shop.EntranceWidth: must be narrower than the shop"},
        // Every slot is built at load: a slip of the finger must not ask for gigabytes.
        {"\"Count\": 12 }", "\"Count\": 1000000000 }",
         "Stages/Stage1.json: Kinds.DisplayStand.Slots.Count: must be from 12 to 1000"},
    };
    // Layout and error are new for each case, so a message left by one case cannot satisfy the
    // next.
    for (const Case& c : cases) {
        StageLayout s;
        std::string error;
        EXPECT_FALSE(StageLayout::FromJson(Edited(c.from, c.to), "Stages/Stage1.json", s, error))
            << c.message;
        EXPECT_EQ(error, c.message);
    }
    StageLayout s;
    std::string error;
    EXPECT_FALSE(StageLayout::Load("Stages/NoSuchStage", s, error));
    // rfind at position 0 is a prefix test: the path, with the .json that Load's caller left out,
    // and the reason are fixed, while anything after them is free.
    EXPECT_EQ(error.rfind("Stages/NoSuchStage.json: cannot be read", 0), 0u) << error;
}
