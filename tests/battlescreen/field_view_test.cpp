/*
 * Tests CBattleFieldView against the battle engine. The tests cover its geometry, the top picture,
 * one sprite per squad and missile, draw order and layers, side shades and strength plates,
 * repaints, taps and command cells, how animations start, the engine waiting for played events,
 * the title bar, clearing and the hook signals. SetUp forces both battle option bytes to 1 and
 * gives each test a fresh view whose repaint requests are logged into m_repaints. StartBattle adds
 * the squads, binds the engine's wait hook so each wait steps one frame, and then begins the
 * battle. Most checks render the view into a 240x320 surface and read single pixels, so each
 * expected colour comes from the test art.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "battle/battle_grid.h"
#include "battle/battle_hooks.h"
#include "battle/battle_input.h"
#include "battle/battle_scene.h"
#include "battle/computer_side.h"
#include "battle/turn_mode.h"
#include "battlescreen/battle_field_view.h"
#include "core/core_main.h"
#include "core/draw_context.h"
#include "core/preferences.h"
#include "core/raster.h"
#include "game/army.h"
#include "tests/battlescreen/battle_screen_rig.h"
#include "tests/support/art_fixtures.h"
#include "tools/encode/image_encoder.h"
#include "tools/pack/pack_writer.h"

namespace battlescreen_test {
namespace {

// The active side, writing down what reaches it.
class RecordingSide : public CMuteComputerSideController {
public:
    // Each input that reaches the side becomes one log line such as "tap 40" or "code 1", so a
    // test can check both how many inputs arrived and which cell or code each carried.
    void OnCellTap(uint8_t cell) override { log.push_back("tap " + std::to_string(cell)); }
    void OnCellAltTap(uint8_t cell) override { log.push_back("alt " + std::to_string(cell)); }
    void OnInputCode(uint32_t code) override { log.push_back("code " + std::to_string(code)); }
    std::vector<std::string> log;
};

class FieldViewTest : public BattleScreenRig {
protected:
    // Stores a 240x40 picture of solid colour 77 as TopImg2, so the top-picture test can tell it
    // from TopImg1 by one pixel's colour.
    void AddExtraResources(PackWriter& pack) override
    {
        ImageEncodeOptions options;
        // ASSERT_TRUE in a void function only returns from this function on failure; the rig then
        // goes on with the pack as it stands.
        ASSERT_TRUE(pack.AddFile("Images/Battle/TopImg2", "img",
                                 MustEncode(EncodeImage(SolidPicture(240, 40, 77), options))));
    }
    void SetUp() override
    {
        BattleScreenRig::SetUp();
        // Both option bytes are saved before being forced to 1 and are restored in TearDown, so a
        // test that turns the grid or the plates off does not leak into the next test.
        m_saved[0] = PrefBattleOptions[0];
        m_saved[1] = PrefBattleOptions[1];
        PrefBattleOptions[0] = 1;
        PrefBattleOptions[1] = 1;
        m_view = std::make_unique<CBattleFieldView>();
        // Every repaint rectangle the view asks for is kept in order; tests clear the list before
        // an action and then look at what that action added.
        m_view->repaintHandler = [this](const PackedRect& r) { m_repaints.push_back(r); };
    }
    void TearDown() override
    {
        // Steps run in reverse of SetUp: any battle still running or still holding a grid is ended
        // first, then the view is dropped, the hooks deleted and the preferences restored.
        if (g_battle.running || g_battle.grid)
            EndBattle();
        m_view.reset();
        DeleteBattleHooks();
        PrefBattleOptions[0] = m_saved[0];
        PrefBattleOptions[1] = m_saved[1];
        BattleScreenRig::TearDown();
    }
    // A battle with the view bound: sword squads for the attacker, a bow
    // and an axe squad for the defender.
    void StartBattle(int32_t swords = 5)
    {
        AddSquad(m_sides.attacker, m_sword, swords);
        AddSquad(m_sides.defender, m_bow, 3);
        AddSquad(m_sides.defender, m_axe, 2);
        // Bound before BeginBattle, so every wait from the start on is served: each wait counts a
        // step, releases events that have nothing to play, and advances one frame so animations
        // can finish.
        g_battleHooks.waitStep.Bind([this]() {
            ++m_waitSteps;
            m_view->ReleaseInstantEvents();
            FrameStep();
        });
        BeginBattle(&m_sides.params);
    }
    // Builds the recorder from the attacker controller's setup, deletes the old controller,
    // installs the recorder in its place and makes side 1 active, so the view's taps and input
    // codes land in its log.
    RecordingSide* ReplaceActiveSide()
    {
        auto* side = new RecordingSide();
        side->Init(g_battle.attackerSide->SetupPtr());
        delete g_battle.attackerSide;
        g_battle.attackerSide = side;
        g_battle.activeSide = 1;
        return side;
    }
    CSquad* Squad(PlayerRecord& player, int i) { return player.army.Item(i); }
    // Looks the sprite up by the squad's battle handle; this gives nullptr once the view has no
    // sprite for it.
    CBattleSprite* SpriteOf(CSquad* squad) { return m_view->FindSprite(squad->battleHandle); }
    // Puts a sprite on a cell the 240-pixel field shows whole.
    void MoveTo(CBattleSprite* sprite, uint8_t cell)
    {
        // PlaceSprite takes engine coordinates, which have no grid origin in them; CentreOf adds
        // the origin to get view pixels. Cell 12 is at engine (32, 16) and at view (-1, 52) with
        // the origin (-33, 36).
        PackedPoint p;
        ASSERT_TRUE(g_battle.grid->CellToPoint(cell, p));
        m_view->PlaceSprite(sprite, p);
    }
    PackedPoint CentreOf(uint8_t cell)
    {
        PackedPoint p;
        // The return value is ignored, so a cell outside the grid gives whatever CellToPoint
        // leaves in p.
        g_battle.grid->CellToPoint(cell, p);
        p.Add(m_view->gridOrigin);
        return p;
    }
    void Render(CDrawContext& dc)
    {
        // The surface is taller than the 261-row field and cleared to 0, so rows and pixels the
        // view does not draw read as 0.
        ASSERT_TRUE(dc.CreateSurface(240, 320));
        FillRect(dc, PackedRect(0, 0, 239, 319), 0);
        m_view->Draw(dc);
    }

    Sides m_sides;
    std::unique_ptr<CBattleFieldView> m_view;
    std::vector<PackedRect> m_repaints;
    // Counts calls of the wait hook; the move test uses it to tell a played-out move from one that
    // finished at once.
    int m_waitSteps = 0;
    // The two option bytes as they were before SetUp changed them.
    uint8_t m_saved[2] = {};
};

TEST_F(FieldViewTest, GeometryComesFromTheCellAndTopPictures)
{
    ASSERT_TRUE(m_view->IsReady());
    // The values follow from the cell picture (32-pixel cells, so halfCell 16) and the top
    // picture; with them the 240-wide field is 261 rows high.
    EXPECT_EQ(m_view->gridSize, PackedPoint(304, 224));
    EXPECT_EQ(m_view->gridOrigin, PackedPoint(-33, 36));
    EXPECT_EQ(m_view->halfCell, PackedPoint(16, 16));
    EXPECT_EQ(m_view->rowPitch, 24);
    EXPECT_EQ(m_view->fieldWidth, 240);
    EXPECT_EQ(m_view->fieldHeight, 261);
    EXPECT_EQ(m_view->GetFieldRect(), PackedRect(0, 0, 239, 260));
    EXPECT_EQ(g_battle.cellSize, PackedPoint(32, 32)) << "the engine measures in the view's cells";

    // Every inner cell's picture stands where the engine puts the cell.
    CBattleGrid grid;
    // A separate grid given only the cell size the engine reports, so the loop checks the view's
    // positions against the engine's formula and not against the battle's own grid.
    grid.SetCellSize(g_battle.cellSize);
    for (uint8_t cell = 0; cell < 121; ++cell) {
        PackedPoint viewPoint, enginePoint;
        const bool inner = m_view->CellPosition(cell, viewPoint);
        // The view and the engine must agree on which cells are inner; for an outer cell both
        // answer false, and its position is not compared.
        ASSERT_EQ(inner, grid.CellToPoint(cell, enginePoint)) << int(cell);
        if (!inner)
            continue;
        enginePoint.Add(m_view->gridOrigin);
        EXPECT_EQ(viewPoint, enginePoint) << int(cell);
    }
    PackedPoint p;
    ASSERT_TRUE(m_view->CellPosition(12, p));
    // Cells 12 and 23 lie 16 pixels apart across and 24 apart down, which is the half cell and the
    // row pitch: each row is shifted by half a cell against the one above.
    EXPECT_EQ(p, PackedPoint(-1, 52));
    ASSERT_TRUE(m_view->CellPosition(23, p));
    EXPECT_EQ(p, PackedPoint(-17, 76));
}

TEST_F(FieldViewTest, TheTopPictureFollowsTheLayoutAndTheSiege)
{
    struct Case {
        uint32_t scene;
        uint8_t layout;
        uint8_t colour;
    };
    const Case cases[] = {
        {0, 0, kTop1Colour},   // "TopImg1"
        {0, 7, 77},            // "TopImg2"
        {0, 12, kTop1Colour},  // "TopImg3" is missing: "TopImg1"
        {1, 12, kTopColour},   // a siege: "TopImg"
    };
    // With the marks off, the grass pixel at (5, 100) cannot land on a grid line.
    PrefBattleOptions[0] = 0;  // no cell marks over the ground
    for (const Case& c : cases) {
        // Scene kind and layout are set before LoadTopImage, since that call is what picks the
        // picture; rendering alone would keep the one loaded before.
        m_view->sceneKind = c.scene;
        g_battle.obstacleLayout = c.layout;
        m_view->LoadTopImage();
        CDrawContext dc;
        Render(dc);
        EXPECT_EQ(At(dc, 5, 5), c.colour) << "layout " << int(c.layout) << " scene " << c.scene;
        EXPECT_EQ(At(dc, 5, 100), kGrassColour) << "the open-field ground is grass";
    }
    // g_battle is global, so the layout is put back for the tests that run after this one.
    g_battle.obstacleLayout = 0;
}

TEST_F(FieldViewTest, ABattleGivesEverySquadAndMissileASprite)
{
    StartBattle();
    CSquad* sword = Squad(m_sides.attacker, 0);
    CSquad* bow = Squad(m_sides.defender, 0);
    CSquad* axe = Squad(m_sides.defender, 1);
    // Only the bow squad has a missile, so three squads give four sprites.
    ASSERT_EQ(m_view->SpriteCount(), 4) << "three squads and the bow squad's missile";
    struct Case {
        CSquad* squad;
        bool left;
    };
    for (const Case& c : {Case{sword, true}, Case{bow, false}, Case{axe, false}}) {
        CBattleSprite* sprite = SpriteOf(c.squad);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->object, c.squad);
        EXPECT_EQ(sprite->kind, uint32_t(kSpriteSquad));
        // The attacker's sprites carry the left-side flag and the defender's do not.
        EXPECT_EQ((sprite->flags & kSpriteSideLeft) != 0, c.left);
        EXPECT_TRUE(sprite->IsVisible());
        EXPECT_EQ(sprite->PixelPosition(), CentreOf(uint8_t(c.squad->cell)));
    }
    EXPECT_EQ(SecondVisualWord(sword), 24) << "the anchor is the set's first animation's hot spot height";
    CBattleSprite* missile = m_view->FindSprite(bow->battleState->missile->battleHandle);
    ASSERT_NE(missile, nullptr);
    EXPECT_EQ(missile->kind, uint32_t(kSpriteMissile));
    EXPECT_FALSE(missile->IsVisible()) << "a missile shows only when it flies";
    EXPECT_EQ(missile->layer, 14);
    // The rest pose plays the idle animation of the side's facing.
    EXPECT_TRUE(SpriteOf(sword)->player.IsPlaying());
}

TEST_F(FieldViewTest, DrawOrderPutsLowerAndLeftSpritesOnTop)
{
    StartBattle(5);
    // Squad records use the axe set and any other kind uses the wall picture, all on side 1;
    // AddSprite yields nullptr if it fails, which the ASSERT below catches.
    auto add = [&](uint32_t kind, int x, int y) {
        AddSpriteRecord r;
        r.kind = kind;
        r.name = CStr(kind == kSpriteSquad ? "/Objects/Units/Axe" : "/Objects/Battle/Wall");
        r.position = PackedPoint(x, y);
        r.side = 1;
        return m_view->AddSprite(r);
    };
    struct Case {
        const char* what;
        uint32_t kindA;
        int ax, ay;
        uint32_t kindB;
        int bx, by;
        bool aOnTop;
    };
    const Case cases[] = {
        {"same row: the one further left", kSpriteSquad, 60, 40, kSpriteSquad, 100, 40, true},
        {"same row: the one further right is below", kSpriteSquad, 140, 40, kSpriteSquad, 100, 40, false},
        {"the lower row", kSpriteSquad, 140, 64, kSpriteSquad, 100, 40, true},
        {"an upper wall turns the row order round", kSpriteWall, 60, 40, kSpriteSquad, 100, 40, false},
        {"two upper walls keep it", kSpriteWall, 60, 40, kSpriteWall, 100, 40, true},
    };
    for (const Case& c : cases) {
        CBattleSprite* a = add(c.kindA, c.ax, c.ay);
        CBattleSprite* b = add(c.kindB, c.bx, c.by);
        ASSERT_TRUE(a && b);
        // A smaller index is drawn on top. In the first case a, at x 60, beats b at x 100 on row
        // 40; in the third case a on row 64 wins although it lies further right.
        EXPECT_EQ(a->index < b->index, c.aOnTop) << c.what;
        // Removing both sprites leaves only the battle's four, so each case compares its own pair
        // with nothing left over from earlier cases.
        m_view->RemoveSprite(a);
        m_view->RemoveSprite(b);
    }
    for (int32_t i = 0; i < m_view->SpriteCount(); ++i)
        EXPECT_EQ(m_view->SpriteAt(i)->index, i) << "indexes are renumbered after removals";
}

TEST_F(FieldViewTest, ADeadSquadLiesUnderTheCellMarksALivingOneAbove)
{
    StartBattle(5);
    CSquad* sword = Squad(m_sides.attacker, 0);
    CSquad* axe = Squad(m_sides.defender, 1);
    CBattleSprite* dead = SpriteOf(sword);
    MoveTo(SpriteOf(axe), 49);
    PlayAnimationRecord death;
    death.sprite = dead;
    // Start mode 2 opens the animation on its last frame, and this death animation moves the
    // sprite down to layer 3 and sets the dead flag.
    death.animation = 33;
    death.action = 9;
    death.startMode = 2;
    m_view->PlaySpriteAnimation(death);
    EXPECT_EQ(dead->layer, 3);
    EXPECT_TRUE(dead->flags & kSpriteDead);
    CDrawContext dc;
    Render(dc);
    const PackedPoint d = dead->PixelPosition();
    const PackedPoint a = SpriteOf(axe)->PixelPosition();
    // Two pixels above the sprite's position lies inside the cell picture. The fallen squad there
    // shows the grid colour, while the axe at cell 49 shows its own shade.
    EXPECT_EQ(At(dc, d.X(), d.Y() - 2), kCellColour) << "the grid is drawn over the fallen";
    EXPECT_EQ(At(dc, a.X(), a.Y() - 2), uint8_t(kUnitShade + 18)) << "a living squad stands on the grid";

    // With the grid option off only highlighted cells are marked.
    PrefBattleOptions[0] = 0;
    // The highlight table is indexed by cell. The value 2 set here draws the selection colour even
    // though the grid option is off, and even over the fallen squad.
    g_battle.highlight[size_t(sword->cell)] = 2;
    CDrawContext plain;
    Render(plain);
    EXPECT_EQ(At(plain, d.X(), d.Y() - 2), kCellSelColour);
    PackedPoint free;
    ASSERT_TRUE(m_view->CellPosition(35, free));
    EXPECT_EQ(At(plain, free.X(), free.Y()), kGrassColour) << "no mark on an unlit free cell";
}

TEST_F(FieldViewTest, SidesAreTellApartByTheirShadesAndPlates)
{
    StartBattle(7);
    CSquad* sword = Squad(m_sides.attacker, 0);
    CSquad* axe = Squad(m_sides.defender, 1);
    MoveTo(SpriteOf(axe), 49);
    m_view->OnSquadChanged(SpriteOf(sword), true);
    m_view->OnSquadChanged(SpriteOf(axe), true);
    // A plate is its digits plus padding on both sides: 2 pixels each side on the first side's
    // plate and 1 on the other's.
    EXPECT_EQ(SpriteOf(sword)->numberWidth, 2 + DigitWidth(7) + 2);
    EXPECT_EQ(SpriteOf(axe)->numberWidth, 1 + DigitWidth(2) + 1);
    CDrawContext dc;
    Render(dc);
    const PackedRect sf = SpriteOf(sword)->player.FrameRect();
    const PackedRect af = SpriteOf(axe)->player.FrameRect();
    EXPECT_EQ(At(dc, sf.Left() + 2, sf.Top() + 5), kUnitShade) << "the first side draws its own shades";
    // The shade offset is the only difference between the two sides' pictures, so one pixel tells
    // which side drew the sprite.
    EXPECT_EQ(At(dc, af.Left() + 2, af.Top() + 5), uint8_t(kUnitShade + 18)) << "the second side's are 18 on";
    // The first side's plate stands on the left edge of the squad's cell,
    // the other's on the right edge, both where no other row's cell reaches.
    const PackedPoint sp = SpriteOf(sword)->PixelPosition();
    const PackedPoint ap = SpriteOf(axe)->PixelPosition();
    // With 16-pixel half cells and 32-pixel cells the left plate starts 15 pixels left of the
    // sprite's point and 7 above it; its border is one row lower and its first digit two columns
    // in.
    const int leftX = sp.X() - m_view->halfCell.X() + 1;
    const int leftY = sp.Y() - m_view->cellSize.Y() / 4 + 1;
    EXPECT_EQ(At(dc, leftX, leftY + 1), kLeftBorderColour);
    EXPECT_EQ(At(dc, leftX + 2, leftY + 1), uint8_t(kLeftDigitBase + 7));
    // The right plate ends one pixel inside the cell's right edge, so its left x is the sprite's x
    // plus 15 minus the plate width.
    const int rightX = ap.X() - m_view->halfCell.X() + m_view->cellSize.X() - 1 - SpriteOf(axe)->numberWidth;
    EXPECT_EQ(At(dc, rightX + 1, ap.Y() - m_view->cellSize.Y() / 4 + 2), uint8_t(kRightDigitBase + 2));

    // No plate without the option, and none for an empty squad.
    PrefBattleOptions[1] = 0;
    CDrawContext off;
    Render(off);
    EXPECT_NE(At(off, leftX + 2, leftY + 1), uint8_t(kLeftDigitBase + 7));
    PrefBattleOptions[1] = 1;
    // With false the squad's digits are emptied, and a plate with no digits draws neither border
    // nor number.
    m_view->OnSquadChanged(SpriteOf(sword), false);
    EXPECT_EQ(SpriteOf(sword)->digits.Count(), 0);
    CDrawContext empty;
    Render(empty);
    EXPECT_NE(At(empty, leftX, leftY + 1), kLeftBorderColour);
}

// Whatever repaints a squad repaints its plate too: where it stood before a
// move, where it stands after, and when its strength changes, so that no old
// number is left on the field.
TEST_F(FieldViewTest, ASquadsRepaintsCoverItsPlate)
{
    StartBattle(7);
    // A plate counts as repainted only when a single recorded rectangle holds it whole; pieces
    // from several rectangles do not count.
    auto covered = [this](const PackedRect& plate) {
        for (const PackedRect& r : m_repaints)
            if (r.Left() <= plate.Left() && r.Right() >= plate.Right() && r.Top() <= plate.Top() &&
                r.Bottom() >= plate.Bottom())
                return true;
        return false;
    };
    for (CSquad* squad :
         {Squad(m_sides.attacker, 0), Squad(m_sides.defender, 0), Squad(m_sides.defender, 1)}) {
        CBattleSprite* sprite = SpriteOf(squad);
        ASSERT_NE(sprite, nullptr);
        // Sets up the plate first, so the rectangle read before each move is defined.
        m_view->OnSquadChanged(sprite, true);
        for (uint8_t cell : {uint8_t(13), uint8_t(49), uint8_t(93)}) {
            SCOPED_TRACE(std::to_string(squad->battleHandle) + " to cell " + std::to_string(cell));
            // Taken before the move, because after it SquadNumberRect gives the new place and the
            // old one could not be checked.
            const PackedRect before = m_view->SquadNumberRect(*sprite);
            ASSERT_TRUE(before.IsDefined());
            m_repaints.clear();
            MoveTo(sprite, cell);
            EXPECT_TRUE(covered(before)) << "where it stood";
            EXPECT_TRUE(covered(m_view->SquadNumberRect(*sprite))) << "where it stands";
            m_repaints.clear();
            // The second repaint list is cleared apart from the move's, so only the strength
            // change can cover the plate here.
            m_view->OnSquadChanged(sprite, true);
            EXPECT_TRUE(covered(m_view->SquadNumberRect(*sprite))) << "its new strength";
        }
    }
}

TEST_F(FieldViewTest, TapsPickTheSquadsOwnCellTheFilterOrTheCommandCell)
{
    StartBattle(5);
    RecordingSide* side = ReplaceActiveSide();
    CSquad* sword = Squad(m_sides.attacker, 0);
    CBattleSprite* sprite = SpriteOf(sword);
    const PackedPoint at = sprite->PixelPosition();
    // 20 pixels up the picture lies over the row above.
    const PackedPoint high(at.X(), at.Y() - 20);
    const uint8_t cellAbove = g_battle.grid->PointToCell(
        PackedPoint(high.X() - m_view->gridOrigin.X(), high.Y() - m_view->gridOrigin.Y()));
    ASSERT_NE(cellAbove, uint8_t(sword->cell));

    struct Case {
        const char* what;
        uint16_t filter;
        bool alternate;
        std::string expected;
    };
    const Case cases[] = {
        {"a tap on the picture picks the squad's cell", 0xFFFF, false, "tap " + std::to_string(sword->cell)},
        {"the second tap does the same", 0xFFFF, true, "alt " + std::to_string(sword->cell)},
        {"squads only still picks it", kSpriteSquad, false, "tap " + std::to_string(sword->cell)},
        {"a filter for other objects falls through", kSpriteCatapult, false,
         "tap " + std::to_string(cellAbove)},
    };
    for (const Case& c : cases) {
        side->log.clear();
        m_view->SetTapFilter(c.filter);
        if (c.alternate)
            m_view->OnAltTap(high);
        else
            m_view->OnTap(high);
        ASSERT_EQ(side->log.size(), 1u) << c.what;
        EXPECT_EQ(side->log[0], c.expected) << c.what;
    }
    // The filter stays on the view, so it is reset to accept every kind before the command-cell
    // part.
    m_view->SetTapFilter(0xFFFF);

    // Command cells come first; a disabled one is not hit; cell 0 is the
    // trebuchet's, which sends the input code.
    ScreenMark enabled{1, PackedPoint(100, 100), 40, 2};
    // ScreenMark is built from an enabled flag, a point, a cell and one more value; the view moves
    // the point by the grid origin, so (100, 100) becomes (67, 136).
    ScreenMark disabled{0, PackedPoint(150, 100), 41, 3};
    ScreenMark engine{1, UndefinedPoint, 0, 6};
    std::vector<ScreenMark*> marks = {&enabled, &disabled, &engine};
    g_battleHooks.markList.Fire(&marks);
    ASSERT_TRUE(m_view->HasCommandCells());
    EXPECT_EQ(m_view->CommandCells()[0].position, PackedPoint(100 - 33, 100 + 36));
    side->log.clear();
    // Five pixels right of and three above the command cell's position, still inside it; the tap
    // sends the mark's cell 40 and not the squad cell below it.
    m_view->OnTap(PackedPoint(100 - 33 + 5, 100 + 36 - 3));
    // The third command cell comes from the mark with cell 0 and no point, and a tap on it reaches
    // the side as input code 1 and not as a cell.
    m_view->OnTap(m_view->CommandCells()[2].position);
    ASSERT_EQ(side->log.size(), 2u);
    EXPECT_EQ(side->log[0], "tap 40");
    EXPECT_EQ(side->log[1], "code 1");
    // Showing the same marks again places them where they were.
    g_battleHooks.markList.Fire(&marks);
    EXPECT_EQ(m_view->CommandCells()[0].position, PackedPoint(100 - 33, 100 + 36));
    // The view keeps its own shifted positions; firing the same marks twice neither shifts them
    // twice nor writes into the engine's marks.
    EXPECT_EQ(enabled.point, PackedPoint(100, 100)) << "the engine's marks are left alone";
    g_battleHooks.hideMarks.Fire();
    EXPECT_FALSE(m_view->HasCommandCells());
}

TEST_F(FieldViewTest, ATapOnTheTrebuchetSendsItsInputCode)
{
    StartBattle(5);
    RecordingSide* side = ReplaceActiveSide();
    AddSpriteRecord r;
    r.kind = kSpriteTrebuchet;
    r.name = CStr("/Objects/Battle/Trebuchet");
    r.position = PackedPoint(120, 120);
    CBattleSprite* trebuchet = m_view->AddSprite(r);
    ASSERT_NE(trebuchet, nullptr);
    // Whatever position the record asks for, the trebuchet is placed at (0, 0).
    EXPECT_EQ(trebuchet->PixelPosition(), PackedPoint(0, 0)) << "the trebuchet stands in the corner";
    PlayAnimationRecord idle;
    idle.sprite = trebuchet;
    idle.animation = 1;
    idle.action = 1;
    m_view->PlaySpriteAnimation(idle);
    // (5, 5) lies inside the corner the trebuchet stands in, so the tap reaches the side as the
    // trebuchet's input code and not as a cell.
    m_view->OnTap(PackedPoint(5, 5));
    ASSERT_EQ(side->log.size(), 1u);
    EXPECT_EQ(side->log[0], "code 1");
}

TEST_F(FieldViewTest, StartModesPickTheFirstSecondOrLastFrame)
{
    StartBattle(5);
    struct Case {
        CSquad* squad;
        uint8_t startMode;
        uint8_t frame;
    };
    CSquad* sword = Squad(m_sides.attacker, 0);
    CSquad* axe = Squad(m_sides.defender, 1);
    const Case cases[] = {
        {sword, 0, 0},
        {sword, 1, 1},
        {sword, 2, 2},
        {axe, 1, 0},  // a one-frame animation starts at its only frame
    };
    for (const Case& c : cases) {
        PlayAnimationRecord r;
        r.sprite = SpriteOf(c.squad);
        r.animation = 1;
        r.action = 1;
        r.startMode = c.startMode;
        m_view->PlaySpriteAnimation(r);
        EXPECT_EQ(r.sprite->player.FrameIndex(), c.frame) << "mode " << int(c.startMode);
    }
}

// An animation that names a start cell begins there, wherever the sprite
// last stood: a move from another cell, or a stroke played at one. Without
// a start cell it plays where the sprite stands.
TEST_F(FieldViewTest, AnAnimationBeginsOnItsStartCell)
{
    StartBattle(5);
    CBattleSprite* sprite = SpriteOf(Squad(m_sides.attacker, 0));
    // kNone marks a case with no cell; enginePoint turns it into UndefinedPoint for the record.
    constexpr uint8_t kStood = 35, kStart = 49, kEnd = 50;
    constexpr uint8_t kNone = 0xFF;
    struct Case {
        const char* what;
        uint8_t animation, action;  // "move_rt" and "melatk_beg_rt" of the set
        uint8_t from, to;
        uint8_t firstFrameAt, notAt;
    };
    const Case cases[] = {
        {"a move from another cell", 4, 2, kStart, kEnd, kStart, kStood},
        {"a stroke at another cell", 8, 3, kStart, kNone, kStart, kStood},
        {"no start cell", 8, 3, kNone, kNone, kStood, kStart},
    };
    auto enginePoint = [](uint8_t cell) {
        PackedPoint p = UndefinedPoint;
        if (cell != kNone)
            g_battle.grid->CellToPoint(cell, p);
        return p;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case first puts the sprite back on kStood, so each start is measured from the same
        // cell.
        MoveTo(sprite, kStood);
        PlayAnimationRecord r;
        r.sprite = sprite;
        r.animation = c.animation;
        r.action = c.action;
        r.from = enginePoint(c.from);
        r.to = enginePoint(c.to);
        r.step = 1;
        m_view->PlaySpriteAnimation(r);
        CDrawContext dc;
        Render(dc);
        // The sword's picture stands on its cell's centre and reaches up.
        const PackedPoint at = CentreOf(c.firstFrameAt);
        const PackedPoint elsewhere = CentreOf(c.notAt);
        // Two pixels above a cell's centre lies inside the sword picture, so the attacker's shade
        // there shows where the first frame was drawn, and its absence shows where it was not.
        EXPECT_EQ(At(dc, at.X(), at.Y() - 2), kUnitShade);
        EXPECT_NE(At(dc, elsewhere.X(), elsewhere.Y() - 2), kUnitShade);
    }
}

TEST_F(FieldViewTest, TheEngineWaitsForAMoveUntilTheSquadArrives)
{
    StartBattle(5);
    CSquad* sword = Squad(m_sides.attacker, 0);
    CBattleSprite* sprite = SpriteOf(sword);
    const uint8_t from = uint8_t(sword->cell);
    const uint8_t to = uint8_t(from + 1);
    BattleEvent e;
    e.source = sword;
    e.battleHandle = sword->battleHandle;
    e.sourceKind = kKindSquad;
    // A step event whose coordinates run from the squad's cell to the next cell, in engine points.
    e.code = kCodeStep + 1;
    PackedPoint p, q;
    g_battle.grid->CellToPoint(from, p);
    g_battle.grid->CellToPoint(to, q);
    e.coords[0] = p.X();
    e.coords[1] = p.Y();
    e.coords[2] = q.X();
    e.coords[3] = q.Y();
    e.flag = 1;
    // Second argument 1: when the call returns the queue is already empty and the wait hook has
    // run, so the move was played frame by frame before returning.
    DispatchEngineBattleEvent(e, 1);
    EXPECT_TRUE(g_battleEventQueue.empty());
    EXPECT_GT(m_waitSteps, 1) << "the move took frames";
    // More than one step shows the move took frames; fewer than 40 shows it did not stall.
    EXPECT_LT(m_waitSteps, 40);
    EXPECT_EQ(sprite->PixelPosition(), CentreOf(to));
    EXPECT_FALSE(sprite->pending) << "done is told once";
    EXPECT_TRUE(sprite->sound.Sample().HasHeader()) << "the move sound of the set";
}

TEST_F(FieldViewTest, AnEventWithNothingToPlayDoesNotHoldTheEngine)
{
    StartBattle(5);
    CSquad* axe = Squad(m_sides.defender, 1);
    // The axe set has no strike; the engine queues the squad after posting.
    BattleEvent e;
    e.source = axe;
    e.battleHandle = axe->battleHandle;
    e.sourceKind = kKindSquad;
    e.code = kCodeStrike;
    e.flag = 1;
    // Dispatched without waiting; queuing the handle afterwards, as the engine does, leaves a wait
    // that only the wait hook's release of instant events can end within a step or two.
    DispatchEngineBattleEvent(e, 0);
    QueueBattleEvent(axe->battleHandle);
    WaitForBattleEvents();
    EXPECT_TRUE(g_battleEventQueue.empty());
    EXPECT_LE(m_waitSteps, 2);
    // An event for a visual the view never made neither.
    e.battleHandle = 999;
    DispatchEngineBattleEvent(e, 1);
    EXPECT_TRUE(g_battleEventQueue.empty());
}

TEST_F(FieldViewTest, TheTitleBarIsCentredOverTheField)
{
    struct Case {
        const char* text;
        bool lookUp;
        const char* title;
    };
    const Case cases[] = {{"PrepareBtl", true, "deploy"}, {"abc", false, "abc"}, {"", true, ""}};
    for (const Case& c : cases) {
        m_repaints.clear();
        m_view->SetTitle(CStr(c.text), c.lookUp);
        EXPECT_EQ(std::string(m_view->title.Chars()), c.title);
        // Titles are 6 pixels per character. "abc" is 18 wide, so it starts at (240 - 18) / 2 =
        // 111 and its rectangle is (111, 0, 128, 9).
        const int width = 6 * int(std::string(c.title).size());
        if (width == 0) {
            // An empty title gives a rectangle with right and bottom below left and top, which
            // holds no pixels.
            EXPECT_EQ(m_view->titleRect, PackedRect(0, 0, -1, -1));
            continue;
        }
        const int left = (240 - width) / 2;
        EXPECT_EQ(m_view->titleRect, PackedRect(left, 0, left + width - 1, 9));
        ASSERT_FALSE(m_repaints.empty());
        // The last repaint requested is the new title rectangle itself.
        EXPECT_EQ(m_repaints.back(), m_view->titleRect);
    }
}

TEST_F(FieldViewTest, ClearForgetsSpritesMarksAndPointer)
{
    StartBattle(5);
    CSquad* sword = Squad(m_sides.attacker, 0);
    g_battleHooks.info.Fire(sword->battleHandle);
    EXPECT_TRUE(m_view->pointerVisible);
    // The pointer stands at four times the sprite's x and four times the top of its frame.
    EXPECT_EQ(m_view->Pointer().Position(), PackedPoint(SpriteOf(sword)->PixelPosition().X() * 4,
                                                        SpriteOf(sword)->player.FrameRect().Top() * 4));
    // An event with nothing to play, not yet told done when the field is
    // emptied: the next battle's visual of the same number must still be
    // waited for.
    CSquad* axe = Squad(m_sides.defender, 1);
    BattleEvent e;
    e.source = axe;
    e.battleHandle = axe->battleHandle;
    e.sourceKind = kKindSquad;
    e.code = kCodeStrike;
    e.flag = 1;
    // Dispatched without waiting, so the view still holds this strike as an instant event that has
    // not yet been released.
    DispatchEngineBattleEvent(e, 0);
    m_view->Clear();
    EXPECT_EQ(m_view->SpriteCount(), 0);
    EXPECT_FALSE(m_view->pointerVisible);
    EXPECT_FALSE(m_view->HasCommandCells());
    g_battleEventQueue.assign(1, axe->battleHandle);
    m_view->ReleaseInstantEvents();
    // After Clear the release call leaves the handle queued, so an old instant event cannot end a
    // wait in the next battle for a visual that gets the same number.
    EXPECT_EQ(g_battleEventQueue, std::vector<uint32_t>{axe->battleHandle});
    // The queue is global, so it is emptied here and no later test or TearDown finds this handle.
    g_battleEventQueue.clear();
}

}  // namespace
}  // namespace battlescreen_test

namespace battlescreen_test {
namespace {

TEST_F(FieldViewTest, MarkersPlacesAndObjectSignalsReachTheirSprites)
{
    StartBattle(5);
    CSquad* sword = Squad(m_sides.attacker, 0);
    CSquad* bow = Squad(m_sides.defender, 0);
    CBattleSprite* sprite = SpriteOf(sword);
    MoveTo(sprite, 35);

    // Defending squads carry the guard shield until their side's next turn.
    g_battleHooks.defenceMarker.Fire(sword->battleHandle, 1);
    EXPECT_EQ(sprite->state, kSpriteStateGuard);
    CDrawContext dc;
    Render(dc);
    const PackedPoint at = sprite->PixelPosition();
    // The guard icon is drawn two pixels right and below the sprite's point, in the icon base
    // colour plus the state value.
    EXPECT_EQ(At(dc, at.X() + 2, at.Y() + 2), uint8_t(int(kIconColourBase) + int(kIconStateGuard)));
    g_battleHooks.squadTurn.Fire(sword->battleHandle, 2);
    EXPECT_EQ(sprite->state, kSpriteStateGuard) << "the end of a turn leaves it";
    // Value 2 leaves the guard and value 1 clears it: the guard stays until the squad's side
    // starts its next turn.
    g_battleHooks.squadTurn.Fire(sword->battleHandle, 1);
    EXPECT_EQ(sprite->state, kSpriteStateNone);
    m_view->SetSpriteState(sprite, kSpriteStateEndTurn);
    // Clearing removes the state only when the mask matches it; the end-of-turn state does not
    // match the guard mask, so it stays.
    m_view->ClearSpriteState(sprite, kSpriteStateGuard);
    EXPECT_EQ(sprite->state, kSpriteStateEndTurn) << "a mask that misses keeps the state";
    g_battleHooks.defenceMarker.Fire(sword->battleHandle, 0);
    EXPECT_EQ(sprite->state, kSpriteStateNone);

    // An object's own signal hides its sprite; a play shows it again.
    CBattleSprite* missile = m_view->FindSprite(bow->battleState->missile->battleHandle);
    m_view->SetSpriteVisible(missile, true);
    // Cleared before the first signal, so both signals together may add at most the single repaint
    // of the first hide.
    m_repaints.clear();
    g_battleHooks.objectFinished.Fire(missile->battleId, 0);
    EXPECT_FALSE(missile->IsVisible());
    g_battleHooks.objectFinished.Fire(missile->battleId, 0);
    EXPECT_LE(m_repaints.size(), 1u) << "hiding a hidden sprite repaints nothing";

    // The position hook places without animating; removal forgets the id.
    PackedPoint p;
    ASSERT_TRUE(g_battle.grid->CellToPoint(57, p));
    g_battleHooks.position.Fire(sword->battleHandle, p);
    EXPECT_EQ(sprite->PixelPosition(), CentreOf(57));
    // No animation pass was played, so the position hook moved the sprite without animating it.
    EXPECT_EQ(sprite->player.Passes(), 0);
    const int32_t before = m_view->SpriteCount();
    const uint32_t id = bow->battleHandle;
    // Removing the bow squad's visual takes one sprite away, and FindSprite then gives nullptr for
    // that handle.
    g_battleHooks.visualRemoval.Fire(id);
    EXPECT_EQ(m_view->SpriteCount(), before - 1);
    EXPECT_EQ(m_view->FindSprite(id), nullptr);
}

}  // namespace
}  // namespace battlescreen_test
