/*
 * Turns a purchase into a flying copy of the icon template. The copy starts under the strip's
 * parent and either becomes a new entry of UpgradeImages or, when its kind is already listed,
 * flies to that icon and is then destroyed. A new icon is listed at once, still in flight, so the
 * next purchase of its kind finds it and the next slot counts it. The tween callbacks hold weak
 * references, since a completed level can destroy icons before they land.
 */
#include "ui/effected_incremental_panel.h"

#include "core/game_manager.h"
#include "platform/animation/tween_shortcuts.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_rect.h"
#include "platform/world/clone_map.h"
#include "platform/world/game_object.h"
#include "platform/world/world.h"
#include "ui/upgrade_image.h"

namespace pm {

namespace {

constexpr float kFlySeconds = 1.0f;
constexpr float kPulseScale = 1.5f;
constexpr float kPulseSeconds = 0.5f;

}  // namespace

void EffectedIncrementalPanel::Initialize(GameManager* gameManager) {
    CustomBehaviour::Initialize(gameManager);
    // A repeated Initialize must not subscribe twice, or one completed level would run the handler
    // twice. The remembered hub is also the one OnDestroy unsubscribes from.
    if (gameManager && !mSubscribedHub) {
        gameManager->OnLevelCompleted.Subscribe(this, &EffectedIncrementalPanel::GameManager_OnLevelCompleted);
        mSubscribedHub = gameManager;
    }
}

void EffectedIncrementalPanel::OnDestroy() {
    if (GameManager* gm = mSubscribedHub.Get())
        gm->OnLevelCompleted.Unsubscribe(this, &EffectedIncrementalPanel::GameManager_OnLevelCompleted);
}

std::string_view EffectedIncrementalPanel::SpriteOf(IncrementalType type) const {
    auto index = static_cast<size_t>(type);
    // A type without an entry gives an empty name instead of reading past the list.
    return index < itemSprites.size() ? std::string_view(itemSprites[index]) : std::string_view();
}

UpgradeImage* EffectedIncrementalPanel::FindUpgradeImage(IncrementalType type) const {
    for (UpgradeImage* icon : UpgradeImages) {
        if (icon && icon->IncrementalType == type) return icon;
    }
    return nullptr;
}

Vec2 EffectedIncrementalPanel::CanvasToIconPosition(Vec2 canvasPoint) const {
    const RectTransform* iconRect = _upgradeImage ? _upgradeImage->GetComponent<RectTransform>() : nullptr;
    Transform* parent = GetTransform().Parent();
    const RectTransform* parentRect = parent ? parent->Object().GetComponent<RectTransform>() : nullptr;
    // Without a template or a parent rectangle there is no anchor to measure from, so the point is
    // returned unchanged.
    if (!iconRect || !parentRect) return canvasPoint;
    UiRect area = parentRect->CanvasRect();
    Vec2 anchor = iconRect->AnchorMin();
    // Only AnchorMin is read, so the result suits a template whose two anchors coincide. With a
    // parent 1000 wide at x = 0 and an anchor of 0.5, the anchor point is 500, and canvas x 700
    // becomes 200.
    Vec2 anchorPoint{area.x + anchor.x * area.width, area.y + anchor.y * area.height};
    return {canvasPoint.x - anchorPoint.x, canvasPoint.y - anchorPoint.y};
}

void EffectedIncrementalPanel::AddUpgradeImageFromCanvas(IncrementalType type, Vec2 canvasPoint) {
    Vec2 at = CanvasToIconPosition(canvasPoint);
    AddUpgradeImage(type, Vec3{at.x, at.y, 0});
}

void EffectedIncrementalPanel::AddUpgradeImage(IncrementalType type, Vec3 position) {
    if (!_upgradeImage) return;
    World& world = GetWorld();
    GameObject& copyObject = world.Instantiate(_upgradeImage->Object(), GetTransform().Position(), Quat::Identity(),
                                               GetTransform().Parent());
    copyObject.SetActive(true);
    auto* copy = copyObject.GetComponent<UpgradeImage>();
    auto* rect = copyObject.GetComponent<RectTransform>();
    if (!copy || !rect) {
        // A template lacking either component would otherwise leave a stray active object behind
        // on each purchase.
        world.Destroy(copyObject);
        return;
    }
    rect->SetAnchoredPosition(Vec2{position.x, position.y});
    copy->Initialize(GetGameManager());
    copy->IncrementalType = type;
    copy->SetSprite(SpriteOf(type));
    Transform& flying = copyObject.GetTransform();

    if (UpgradeImage* existing = FindUpgradeImage(type)) {
        // Onto the icon already in the strip; the flier is only a messenger.
        auto* target = existing->GetComponent<RectTransform>();
        Vec2 targetPosition = target ? target->AnchoredPosition() : Vec2{position.x, position.y};
        AnchorPosTo(*rect, targetPosition, kFlySeconds);
        Weak<GameObject> weakFlier(&copyObject);
        World* w = &world;
        // The scale tween lasts as long as the move, so its completion also marks the landing.
        ScaleTo(flying, Vec3::One(), kFlySeconds).OnComplete([weakFlier, w] {
            if (GameObject* f = weakFlier.Get()) w->Destroy(*f);
        });
        existing->SetSprite(SpriteOf(type));
        // Restart the pulse from rest, so pulses that overlap never leave the icon enlarged.
        Transform& icon = existing->GetTransform();
        KillTweens(icon);
        icon.SetLocalScale(Vec3::One());
        // Two yoyo loops go from 1 to 1.5 and back, half a second each, so the icon ends at its
        // resting size.
        ScaleTo(icon, kPulseScale, kPulseSeconds).SetLoops(2, LoopType::Yoyo);
        return;
    }

    // Counted before the copy is added, so n is the number of icons to its left. With icons 100
    // wide, the third has n = 2 and lands 2 * 100 + 2 * 15 = 230 to the right of startPos.
    auto n = static_cast<float>(UpgradeImages.size());
    float width = rect->SizeDelta().x;
    Vec2 slot = startPos ? startPos->AnchoredPosition() : Vec2{};
    slot.x += n * width + n * kIconSpacing;
    AnchorPosTo(*rect, slot, kFlySeconds);
    Weak<GameObject> weakIcon(&copyObject);
    Transform* strip = &GetTransform();
    Weak<Transform> weakStrip(strip);
    ScaleTo(flying, Vec3::One(), kFlySeconds).OnComplete([weakIcon, weakStrip] {
        GameObject* icon = weakIcon.Get();
        Transform* s = weakStrip.Get();
        if (icon && s) icon->GetTransform().SetParent(s, false);
    });
    UpgradeImages.push_back(copy);
}

void EffectedIncrementalPanel::GameManager_OnLevelCompleted() {
    for (UpgradeImage* icon : UpgradeImages) {
        if (icon) GetWorld().Destroy(icon->Object());
    }
    // Destroyed icons must leave the list, which also sends the next purchase back to the first
    // slot.
    UpgradeImages.clear();
}

void EffectedIncrementalPanel::RemapReferences(const CloneMap& map) {
    CustomBehaviour::RemapReferences(map);
    map.Remap(_upgradeImage);
    map.Remap(startPos);
}

}  // namespace pm
