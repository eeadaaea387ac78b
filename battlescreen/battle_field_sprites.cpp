// The sprite side of the battle field view: creating, animating, placing
// and removing sprites, their draw order, and the engine hooks that drive
// them.

#include <algorithm>

#include "battle/battle_flow.h"
#include "battle/battle_hooks.h"
#include "battle/turn_mode.h"
#include "battlescreen/battle_field_view.h"
#include "battlescreen/image_metrics.h"
#include "core/error_code_stack.h"
#include "game/army.h"
#include "game/game_object.h"

namespace {

// The context pointer is always the sprite that AddSprite bound to its player's callbacks, so this
// cast undoes that binding.
CBattleSprite* SpriteOf(void* context)
{
    return static_cast<CBattleSprite*>(context);
}

// Bound to both BeforeFrame and FrameShown. The area under the old frame is reported before the
// frame changes, and the new area after it, so both get redrawn.
intptr_t OnFrameArea(void* context, intptr_t, CCallback*)
{
    CBattleSprite* sprite = SpriteOf(context);
    sprite->owner->RepaintSprite(sprite, sprite->player.FrameRect());
    return 0;
}

// As the sprite travels, its place in the draw order can change, so the list is re-sorted around
// it on every move step.
intptr_t OnMoved(void* context, intptr_t, CCallback*)
{
    CBattleSprite* sprite = SpriteOf(context);
    sprite->owner->OnSpriteMoved(sprite);
    return 0;
}

// Bound to both MoveFinished and Ended, so it can run twice for one animation.
// OnSpriteAnimationDone clears the pending flag on the first run, so the engine's event is
// released only once.
intptr_t OnFinished(void* context, intptr_t, CCallback*)
{
    CBattleSprite* sprite = SpriteOf(context);
    sprite->owner->RepaintSprite(sprite, sprite->player.FrameRect());
    sprite->owner->OnSpriteAnimationDone(sprite);
    return 0;
}

// Each wall family takes three consecutive kind values, starting at its base constant.
bool IsWallKind(uint32_t kind)
{
    return (kind >= kSpriteWall && kind < kSpriteWall + 3) ||
           (kind >= kSpriteFortWall && kind < kSpriteFortWall + 3);
}

}  // namespace

// Gives null when At has no slot for the index or the index is negative.
CBattleSprite* CBattleFieldView::SpriteAt(int32_t index)
{
    CBattleSprite** sprite = m_sprites.At(index);
    return sprite && index >= 0 ? *sprite : nullptr;
}

// Id 0 means "no sprite". AddSprite never hands it out, so 0 is refused without searching. The
// search is linear over the draw list.
CBattleSprite* CBattleFieldView::FindSprite(uint32_t battleId)
{
    if (battleId == 0)
        return nullptr;
    for (int32_t i = 0; i < m_sprites.Count(); ++i) {
        CBattleSprite* sprite = *m_sprites.At(i);
        if (sprite->battleId == battleId)
            return sprite;
    }
    return nullptr;
}

// Besides loading the animation set, some kinds get a fixed layer or tie order. Layer 2 draws in
// the first pass, under the cells. Layer 14 draws in the last sprite pass, over everything else.
void CBattleFieldView::SetUpByKind(CBattleSprite* sprite, const CStr& name)
{
    switch (sprite->kind) {
    case kSpriteSquad:
        LoadSquadAnimationSet(sprite->set, name);
        break;
    case kSpriteCatapult:
        sprite->tieOrder = 10;
        LoadObjectAnimationSet(sprite->set, name);
        break;
    case kSpriteBridge:
        sprite->layer = 2;
        LoadObjectAnimationSet(sprite->set, name);
        break;
    case kSpriteTrebuchet:
    case kSpriteTower:
    case kSpriteGates:
        LoadObjectAnimationSet(sprite->set, name);
        break;
    case kSpriteObstacle:
        LoadObstacleAnimationSet(sprite->set, name);
        break;
    case kSpriteMissile:
        sprite->layer = 14;
        sprite->flags &= uint8_t(~kSpriteSideLeft);
        LoadMissileAnimationSet(sprite->set, name);
        break;
    case kSpriteWall:
    case kSpriteFortWall: {
        // Walls above the grid's middle are seen from below: their own
        // pictures, and the x order of the draw comparison turned round.
        const int32_t fieldY = sprite->PixelPosition().Y() - gridOrigin.Y();
        // Grid height is rounded down to even before halving: heights 140 and 141 both give 70,
        // and a wall at fieldY 70 counts as upper.
        const bool upper = fieldY <= (gridSize.Y() & ~1) / 2;
        if (upper)
            sprite->flags |= kSpriteUpperWall;
        LoadObjectAnimationSet(sprite->set, CStr::ConcatChars(name, upper ? "/Up" : "/Dn"));
        break;
    }
    default:
        break;
    }
}

CBattleSprite* CBattleFieldView::AddSprite(AddSpriteRecord& record)
{
    // The out fields are reset first, so every failure path leaves the caller with a null sprite
    // and anchor 0.
    record.sprite = nullptr;
    record.anchor = 0;
    if (!m_ready)
        return nullptr;
    auto* sprite = new CBattleSprite;
    sprite->owner = this;
    sprite->object = record.object;
    sprite->kind = record.kind;
    // The counter skips 0 when it wraps, keeping 0 free as FindSprite's "none".
    sprite->battleId = m_nextBattleId++;
    if (m_nextBattleId == 0)
        m_nextBattleId = 1;
    // Only bit 0 of side and visible is read.
    if (record.side & 1)
        sprite->flags |= kSpriteSideLeft;
    if (record.visible & 1)
        sprite->flags |= kSpriteVisible;
    CCallback::Bind(sprite->player.BeforeFrame(), sprite, &OnFrameArea);
    CCallback::Bind(sprite->player.FrameShown(), sprite, &OnFrameArea);
    CCallback::Bind(sprite->player.Moved(), sprite, &OnMoved);
    CCallback::Bind(sprite->player.MoveFinished(), sprite, &OnFinished);
    CCallback::Bind(sprite->player.Ended(), sprite, &OnFinished);

    PackedPoint position = record.position;
    // A trebuchet ignores the requested point and sits at (0,0) with no grid offset.
    // ShowCommandCells later places cell-0 marks from the remembered trebuchetPosition.
    if (record.kind == kSpriteTrebuchet) {
        position = PackedPoint(0, 0);
        trebuchetPosition = position;
    } else if (position.IsDefined()) {
        // Defined positions arrive relative to the grid and are turned into view pixels here.
        position.Add(gridOrigin);
    } else {
        // A missile has no place until it flies.
        position = gridOrigin;
    }
    sprite->SetPixelPosition(position);
    sprite->SetPixelTarget(position);
    // The sprite is appended at the end, so its index starts as the current count; Replace then
    // moves it to its sorted place.
    sprite->index = m_sprites.Count();
    SetUpByKind(sprite, record.name);
    // Missing pictures of a set are not errors here.
    while (PopErrorCode() != 0) {
    }
    const AnimData* first = sprite->set.Animation(0);
    if (first && first->header)
        record.anchor = uint16_t(first->header[8] | (first->header[9] << 8));
    // On failure the sprite is deleted before anyone can find it, and record.sprite stays null.
    if (!m_sprites.InsertAt(m_sprites.Count(), sprite)) {
        delete sprite;
        return nullptr;
    }
    record.sprite = sprite;
    Replace(sprite);
    return sprite;
}

// Rewrites both indexes after the swap, keeping each sprite's index equal to its slot.
void CBattleFieldView::SwapSprites(int32_t a, int32_t b)
{
    CBattleSprite** pa = m_sprites.At(a);
    CBattleSprite** pb = m_sprites.At(b);
    std::swap(*pa, *pb);
    (*pa)->index = a;
    (*pb)->index = b;
}

// One insertion-sort step for a single sprite, assuming the rest of the list is already in order.
// The sprite moves toward index 0 while it compares at least 1 against its predecessor. It then
// moves toward the end while its successor compares at least 1 against it. Index 0 is drawn last.
void CBattleFieldView::Replace(CBattleSprite* sprite)
{
    int32_t i = sprite->index;
    while (i > 0 && CompareSprites(**m_sprites.At(i), **m_sprites.At(i - 1)) >= 1) {
        SwapSprites(i, i - 1);
        --i;
    }
    while (i < m_sprites.Count() - 1 && CompareSprites(**m_sprites.At(i + 1), **m_sprites.At(i)) >= 1) {
        SwapSprites(i, i + 1);
        ++i;
    }
}

void CBattleFieldView::RemoveSprite(CBattleSprite* sprite)
{
    if (!sprite)
        return;
    // Stopped first so no player callback can fire for it during removal. Its area is reported
    // while it is still visible, so the hole gets redrawn.
    sprite->player.Stop();
    RepaintSprite(sprite, sprite->player.FrameRect());
    // An event the engine still waits for would never end otherwise.
    if (sprite->pending)
        RemoveQueuedBattleEvent(sprite->battleId);
    // The pointer must not keep pointing at freed memory.
    if (m_pointerSprite == sprite)
        ShowPointer(nullptr);
    // The index is read before deletion. After RemoveAt every later sprite has shifted down one
    // slot, so all indexes are renumbered.
    const int32_t index = sprite->index;
    delete sprite;
    m_sprites.RemoveAt(index);
    for (int32_t i = 0; i < m_sprites.Count(); ++i)
        (*m_sprites.At(i))->index = i;
}

// RepaintSprite ignores invisible sprites. Showing therefore sets the flag before reporting, and
// hiding reports before clearing it.
void CBattleFieldView::SetSpriteVisible(CBattleSprite* sprite, bool visible)
{
    if (!sprite || sprite->IsVisible() == visible)
        return;
    if (visible) {
        sprite->flags |= kSpriteVisible;
        RepaintSprite(sprite, sprite->player.FrameRect());
    } else {
        RepaintSprite(sprite, sprite->player.FrameRect());
        sprite->flags &= uint8_t(~kSpriteVisible);
    }
}

// Mode 1 starts at frame 1 when there are at least two frames. Mode 2 starts at the last frame, so
// six frames give frame 5. Anything else, or no header, starts at frame 0.
void CBattleFieldView::StartFrom(CBattleSprite* sprite, uint8_t startMode)
{
    const uint8_t frames =
        sprite->player.Animation().HasHeader() ? sprite->player.Animation().FrameCount() : 0;
    uint8_t frame = 0;
    if (startMode == 1 && frames > 1)
        frame = 1;
    else if (startMode == 2 && frames > 0)
        frame = uint8_t(frames - 1);
    sprite->player.Play(0, frame);
}

void CBattleFieldView::PlaySpriteAnimation(const PlayAnimationRecord& record)
{
    CBattleSprite* sprite = record.sprite;
    if (!sprite)
        return;
    // Both numbers are 1-based; 0 becomes -1, which selects no animation and no sound.
    const int32_t a = int32_t(record.animation) - 1;
    const int32_t s = int32_t(record.action) - 1;
    const AnimData* animation = sprite->set.Animation(a);
    if (animation) {
        // The old frame area is reported before the animation is switched, since the new one may
        // cover a different area.
        RepaintSprite(sprite, sprite->player.FrameRect());
        sprite->player.Stop();
        sprite->player.SetAnimation(*animation);
        PackedPoint target = sprite->PixelPosition();
        // With a from point the sprite jumps there. It then travels to the to point, or stays put
        // when there is none. Without a from point it stays where it is.
        if (record.from.IsDefined()) {
            PackedPoint from = record.from;
            from.Add(gridOrigin);
            sprite->SetPixelPosition(from);
            target = from;
            if (record.to.IsDefined()) {
                target = record.to;
                target.Add(gridOrigin);
            }
        }
        sprite->SetPixelTarget(target);
        // The engine's step is the number of passes through the frames the
        // move (or the one-off action) takes; 0 keeps a pose looping. A
        // missile never rests where it is: the engine waits for every step
        // of its flight, so it always makes at least one pass (a missile
        // without a description gives 0).
        uint16_t passes = record.step;
        if (sprite->kind == kSpriteMissile && passes == 0)
            passes = 1;
        sprite->player.SetPasses(passes);
        // Squad actions 8 and 9 (codes 9 and 10) lay the squad down as dead. It moves to layer 3,
        // drawn in the first pass under the cells, with tie order 8.
        if (sprite->kind == kSpriteSquad && (s == 8 || s == 9)) {
            sprite->layer = 3;
            sprite->tieOrder = 8;
            sprite->flags |= kSpriteDead;
        } else if (IsWallKind(sprite->kind) && s == 4) {
            sprite->layer = 2;
        }
        // Layer changes move the sprite in the draw list, so it is re-sorted before playing.
        Replace(sprite);
        sprite->flags |= kSpriteVisible;
        // Marks that the engine waits for this animation. OnSpriteAnimationDone releases the wait.
        sprite->pending = 1;
        StartFrom(sprite, record.startMode);
        RepaintSprite(sprite, sprite->player.FrameRect());
    } else {
        // Nothing to play: the engine must not wait for this sprite.
        m_instantDone.push_back(sprite->battleId);
    }
    // The action's sound plays even when there was no animation to show.
    if (const SoundData* sound = sprite->set.Sound(s)) {
        sprite->sound.SetSample(*sound);
        sprite->sound.Play();
    }
}

void CBattleFieldView::PlaceSprite(CBattleSprite* sprite, const PackedPoint& point)
{
    if (!sprite)
        return;
    // An undefined point keeps the sprite where it is, but it still restarts standing at frame 0.
    if (point.IsDefined()) {
        RepaintSprite(sprite, sprite->player.FrameRect());
        sprite->player.Stop();
        PackedPoint at = point;
        at.Add(gridOrigin);
        sprite->SetPixelPosition(at);
        Replace(sprite);
    }
    // Standing still at the new place: no move, the pose loops.
    sprite->SetPixelTarget(sprite->PixelPosition());
    sprite->player.SetPasses(0);
    sprite->flags |= kSpriteVisible;
    sprite->player.Stop();
    sprite->player.Play(0, 0);
    RepaintSprite(sprite, sprite->player.FrameRect());
}

void CBattleFieldView::SetSpriteState(CBattleSprite* sprite, uint8_t state)
{
    if (!sprite)
        return;
    // Only the icon's own area is reported, before and after the change, so this also works when
    // the sprite's frame is undefined.
    if (sprite->stateIcon)
        Report(IconArea(*sprite->stateIcon, sprite->PixelPosition()));
    sprite->state = state;
    sprite->stateIcon = state == kSpriteStateGuard     ? &m_icons[kIconStateGuard]
                        : state == kSpriteStateEndTurn ? &m_icons[kIconStateEndTurn]
                                                       : nullptr;
    // An icon slot whose picture failed to load counts as no icon.
    if (sprite->stateIcon && !sprite->stateIcon->HasHeader())
        sprite->stateIcon = nullptr;
    if (sprite->stateIcon)
        Report(IconArea(*sprite->stateIcon, sprite->PixelPosition()));
}

void CBattleFieldView::ClearSpriteState(CBattleSprite* sprite, uint8_t mask)
{
    // Any bit of the mask present in the state clears the whole state, not just that bit.
    if (sprite && (sprite->state & mask) != 0)
        SetSpriteState(sprite, kSpriteStateNone);
}

void CBattleFieldView::OnSquadChanged(CBattleSprite* sprite, bool flag)
{
    if (!sprite)
        return;
    // The area is reported with the old plate width first, then again with the new width if plates
    // are shown at all.
    RepaintSprite(sprite, sprite->player.FrameRect());
    uint32_t count = 0;
    // Only squads with an object show a count. flag false gives 0, and a negative unit count is
    // clamped to 0.
    if (flag && sprite->kind == kSpriteSquad && sprite->object) {
        const int32_t units = static_cast<CSquad*>(sprite->object)->count;
        count = units > 0 ? uint32_t(units) : 0;
    }
    CSquadNumberDisplay::SetPlateDigits(count, sprite->digits);
    sprite->numberWidth = m_numbers.MeasureWidth(sprite->digits, (sprite->flags & kSpriteSideLeft) != 0);
    if (BattleNumbersOption())
        RepaintSprite(sprite, sprite->player.FrameRect());
}

// Widens the reported area by the number plate on the sprite's side (to the left for left-side
// squads, to the right otherwise), and by any state icon.
void CBattleFieldView::RepaintSprite(CBattleSprite* sprite, const PackedRect& rect)
{
    if (!sprite || !rect.IsDefined() || !sprite->IsVisible())
        return;
    PackedRect area = rect;
    if (sprite->kind == kSpriteSquad && BattleNumbersOption() && sprite->digits.Count() > 0) {
        if (sprite->flags & kSpriteSideLeft)
            area.SetLeft(area.Left() - sprite->numberWidth);
        else
            area.SetRight(area.Right() + sprite->numberWidth);
        // The plate keeps to the squad's cell, which a narrow figure leaves
        // wider than its picture.
        area.Union(SquadNumberRect(*sprite));
    }
    // The overlay sits on the sprite's position and moves with it.
    if (sprite->stateIcon)
        area.Union(IconArea(*sprite->stateIcon, sprite->PixelPosition()));
    Report(area);
}

void CBattleFieldView::OnSpriteAnimationDone(CBattleSprite* sprite)
{
    sprite->player.Stop();
    // The pending flag is cleared before the event is released, so the second callback for one
    // animation does nothing.
    if (!sprite->pending)
        return;
    sprite->pending = 0;
    RemoveQueuedBattleEvent(sprite->battleId);
}

void CBattleFieldView::OnSpriteMoved(CBattleSprite* sprite)
{
    Replace(sprite);
}

// The list is swapped out first, so ids queued while the events are being released land in the
// empty member list for the next call.
void CBattleFieldView::ReleaseInstantEvents()
{
    std::vector<uint32_t> ids;
    ids.swap(m_instantDone);
    for (uint32_t id : ids)
        RemoveQueuedBattleEvent(id);
}

// Engine hooks.

void CBattleFieldView::BindEngineHooks()
{
    // An unready view never binds hooks, and UnbindEngineHooks mirrors this check.
    if (!m_ready)
        return;
    BattleScreenHooks& h = g_battleHooks;
    h.visualCreation.Bind(this, &CBattleFieldView::OnVisualCreation);
    h.visualRemoval.Bind(this, &CBattleFieldView::OnVisualRemoval);
    h.battleEvent.Bind(this, &CBattleFieldView::OnBattleEvent);
    h.position.Bind(this, &CBattleFieldView::OnPosition);
    h.defenceMarker.Bind(this, &CBattleFieldView::OnDefenceMarker);
    h.squadTurn.Bind(this, &CBattleFieldView::OnSquadTurn);
    h.objectFinished.Bind(this, &CBattleFieldView::OnObjectFinished);
    h.info.Bind(this, &CBattleFieldView::OnInfo);
    h.textEvent.Bind(this, &CBattleFieldView::OnTextEvent);
    h.markList.Bind(this, &CBattleFieldView::ShowCommandCells);
    h.hideMarks.Bind(this, &CBattleFieldView::HideCommandCells);
    h.highlight.Bind(this, &CBattleFieldView::RepaintHighlights);
    h.penFilter.Bind(this, &CBattleFieldView::SetTapFilter);
}

void CBattleFieldView::UnbindEngineHooks()
{
    if (!m_ready)
        return;
    BattleScreenHooks& h = g_battleHooks;
    h.visualCreation.Delete();
    h.visualRemoval.Delete();
    h.battleEvent.Delete();
    h.position.Delete();
    h.defenceMarker.Delete();
    h.squadTurn.Delete();
    h.objectFinished.Delete();
    h.info.Delete();
    h.textEvent.Delete();
    h.markList.Delete();
    h.hideMarks.Delete();
    h.highlight.Delete();
    h.penFilter.Delete();
}

void CBattleFieldView::OnVisualCreation(VisualRequest* request)
{
    if (!request)
        return;
    AddSpriteRecord record;
    record.object = request->object;
    record.kind = request->kind;
    record.name = request->path;
    record.position = request->point;
    record.side = request->side;
    // The own flag decides initial visibility. The engine gets id 0 back when no sprite was made,
    // and the anchor word in second.
    record.visible = request->own;
    CBattleSprite* sprite = AddSprite(record);
    request->battleId = sprite ? sprite->battleId : 0;
    request->second = record.anchor;
}

void CBattleFieldView::OnVisualRemoval(uint32_t battleId)
{
    RemoveSprite(FindSprite(battleId));
}

void CBattleFieldView::OnBattleEvent(const BattleEvent* event)
{
    if (!event)
        return;
    // An unknown handle is still queued as done, so the engine does not wait for a sprite that
    // does not exist.
    CBattleSprite* sprite = FindSprite(event->battleHandle);
    if (!sprite) {
        m_instantDone.push_back(event->battleHandle);
        return;
    }
    PlayAnimationRecord record;
    record.sprite = sprite;
    // The low byte is the animation and the next byte the action. Code 0x0903 gives animation 3
    // and action 9, which PlaySpriteAnimation treats as a death.
    record.animation = uint8_t(event->code & 0xFF);
    record.action = uint8_t(event->code >> 8);
    record.from = PackedPoint(event->coords[0], event->coords[1]);
    record.to = PackedPoint(event->coords[2], event->coords[3]);
    // -2048 in either coordinate marks the point as absent.
    if (event->coords[0] == -2048 || event->coords[1] == -2048)
        record.from = UndefinedPoint;
    if (event->coords[2] == -2048 || event->coords[3] == -2048)
        record.to = UndefinedPoint;
    record.step = event->flag;
    // Start modes above 2 fall back to 0.
    record.startMode = uint8_t(event->last <= 2 ? event->last : 0);
    PlaySpriteAnimation(record);
}

void CBattleFieldView::OnPosition(uint32_t battleId, PackedPoint point)
{
    PlaceSprite(FindSprite(battleId), point);
}

void CBattleFieldView::OnDefenceMarker(uint32_t battleId, uint32_t flag)
{
    CBattleSprite* sprite = FindSprite(battleId);
    // A nonzero flag sets guard; zero clears guard or end turn, whichever is present.
    if (flag)
        SetSpriteState(sprite, kSpriteStateGuard);
    else
        ClearSpriteState(sprite, kSpriteStateGuard | kSpriteStateEndTurn);
}

// A side's new turn takes the markers of its last one away; the end of a
// turn leaves the squads as they stand.
void CBattleFieldView::OnSquadTurn(uint32_t battleId, uint16_t value)
{
    if (value == 1)
        ClearSpriteState(FindSprite(battleId), kSpriteStateGuard | kSpriteStateEndTurn);
}

void CBattleFieldView::OnObjectFinished(uint32_t battleId, uint32_t flag)
{
    // A nonzero flag shows the sprite, zero hides it.
    SetSpriteVisible(FindSprite(battleId), flag != 0);
}

void CBattleFieldView::OnInfo(uint32_t battleId)
{
    // Id 0, or an id with no sprite, hides the pointer.
    ShowPointer(battleId ? FindSprite(battleId) : nullptr);
}

void CBattleFieldView::OnTextEvent(const CStr& text)
{
    // The text is a locale key; empty text clears the title.
    SetTitle(text, true);
}
