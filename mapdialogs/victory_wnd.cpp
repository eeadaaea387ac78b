/*
 * The end-of-game screen and the chain of modal windows after a game ends. Fill sets the title,
 * help, the mission's sound and text, and statistics pages built from a hall-of-fame entry of the
 * player. OnShow starts in message mode and plays the sound; a tap on the text or the window
 * switches once to statistics mode, where the scroller turns pages and Exit ends the modal run.
 * RunEndOfGameWindows runs this window, then, for an entered result, the name entry and the hall
 * of fame, stopping whenever QuitFlag is set.
 */
#include "mapdialogs/victory_wnd.h"

#include "core/core_main.h"
#include "core/data_file.h"
#include "core/resource_mgr.h"
#include "core/ui_mgr.h"
#include "game/game_over.h"
#include "game/hall_of_fame.h"
#include "game/player_record.h"
#include "game/running_game.h"
#include "game/scenario_mgr.h"
#include "mapdialogs/hall_of_fame_wnd.h"
#include "mapdialogs/player_name_wnd.h"
#include "ui/child_path.h"
#include "ui/label.h"
#include "ui/layout_box.h"
#include "ui/markup_wnd.h"
#include "ui/message_wnd.h"
#include "ui/ui_link.h"
#include "ui/value_scroller.h"
#include "ui/window_mgr.h"

CVictoryWnd::CVictoryWnd(CWindow* parent, const CStr& path) : CScreenWnd(parent, path, true)
{
    // Text and page number share the statistics ink.
    m_message = new CMarkupWnd(Window(), ChildPath(path, "RtMessage"), true);
    m_message->foreground = kStatisticsInk;
    m_scroller = new CValueScroller(Window(), ChildPath(path, "ScrStat"), true);
    m_scroller->ValueLabel()->Caption().foreground = kStatisticsInk;
    m_btnExit = new CPushButton(Window(), ChildPath(path, "BtnExit"));
    m_pages.Build(Window(), path);
    // The text's click and a pen-down anywhere both reach OnTap, which acts only in message mode.
    m_message->BindHandler(HandlerClick, this, &CVictoryWnd::OnTap);
    Window()->BindHandler(HandlerPenDown, this, &CVictoryWnd::OnTap);
    m_btnExit->BindHandler(HandlerClick, this, &CVictoryWnd::OnExit);
    m_scroller->valueChanged.Bind(this, &CVictoryWnd::OnPageChanged);
}

CVictoryWnd::~CVictoryWnd() = default;

void CVictoryWnd::Fill(uint8_t victory, PlayerRecord* player)
{
    // The scroller gets its range even without a player; then nothing else is loaded.
    m_scroller->SetMin(1, false);
    m_scroller->SetMax(StatisticsPages::kPageCount, false);
    m_scroller->SetValue(1, true, true);
    if (player == nullptr)
        return;
    SetTitle(player->name, true);
    // The layout's help says the campaign is over, which is not so for a
    // person knocked out while the others play on.
    if (!EndsTheGame(victory, *player))
        Link().Help()->SetFromKeys(kOutOfTheGameHelp, "HelpNEMTitle");
    {
        // The block bounds the scope, so the mission folder is current only while the sound and
        // text load.
        ResourceFolderScope folder;
        CResourceMgr::SetCurrentFolder(Game().missionPath.Chars());
        m_sound.Load(victory ? "/Sounds/game_victory" : "/Sounds/game_lose");
        m_message->LoadText(victory ? "victory" : "defeat");
    }
    m_message->SetAlign(AlignCentre, AlignCentre, true);
    CHallOfFameEntry entry;
    entry.FillFromPlayer(*player, RunningHallOfFameGame(*player));
    m_pages.Fill(entry);
}

void CVictoryWnd::SetMode(uint8_t mode)
{
    m_mode = mode;
    // Message mode shows only the text and page 0; statistics mode shows Exit, the scroller and
    // page 1.
    const bool statistics = mode == ModeStatistics;
    m_message->Show(!statistics, false);
    m_btnExit->Show(statistics, false);
    m_scroller->Window()->Show(statistics, false);
    m_pages.ShowPage(statistics ? 1 : 0);
    if (statistics)
        m_scroller->SetValue(1, true, false);
    Window()->Invalidate(UndefinedRect, true);
}

void CVictoryWnd::OnShow()
{
    // Every showing starts on the message, so the sound plays with the text.
    SetMode(ModeMessage);
    CScreenWnd::OnShow();
    m_sound.Play();
}

void CVictoryWnd::OnTap(CWindow*, intptr_t)
{
    if (m_mode == ModeMessage)
        SetMode(ModeStatistics);
}

void CVictoryWnd::OnExit(CWindow*, intptr_t)
{
    EndModal(Window());
}

void CVictoryWnd::OnPageChanged(CValueScroller* scroller)
{
    // Page moves before the switch, such as Fill's reset to 1, show no page.
    if (m_mode == ModeStatistics)
        m_pages.ShowPage(scroller->Value());
}

void RunEndOfGameWindows(CWindow* mapWindow, uint8_t victory, PlayerRecord* player, bool entered)
{
    {
        auto* screen =
            new CVictoryWnd(mapWindow, CStr(victory ? "/Map/MapWnd/VictoryWnd" : "/Map/MapWnd/DefeatWnd"));
        screen->Fill(victory, player);
        screen->Window()->BringToFront(true);
        RunModal(screen->Window());
        delete screen;
    }
    // No name entry or hall of fame after a quit, or for a result that was not entered.
    if (QuitFlag || !entered)
        return;
    {
        auto* names = new CPlayerNameWnd(mapWindow, CStr("/Main/PlayerNameWnd"));
        names->Setup(*player);
        // Renamed only on OK with a different name; the finished game is renamed while the player
        // still has the old name.
        if (RunModal(names) == ResultOk && names->GetName() != player->name) {
            RenameFinishedGame(*player, names->GetName());
            player->name = names->GetName();
        }
        delete names;
    }
    if (QuitFlag)
        return;
    // Told before the hall opens, so that the player can free space; the
    // finished game's save stays until the file takes the result.
    if (Game().resultUnwritten)
        ShowNotSavedMessage(mapWindow, LocaleText(DataFolderTakesNewFiles() ? "NotSavedHallOfFameM"
                                                                            : "NotSavedHallOfFameFolderM"));
    int scenario = 0, mission = 0;
    // The hall opens on the mission's index when the mission path is found, else on 0.
    const int16_t start = Map::CSrenarionMgr::FindMission(Game().missionPath, &scenario, &mission)
                              ? static_cast<int16_t>(Map::CSrenarionMgr::IndexOfMission(scenario, mission))
                              : 0;
    auto* hall = new CHallOfFameWnd(mapWindow, CStr("/Main/HallOfFameWnd"));
    hall->SetStartMission(start);
    hall->Window()->BringToFront(true);
    RunModal(hall->Window());
    delete hall;
}
