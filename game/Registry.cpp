/*
 * Fills the type registry it is handed by calling add once for each component class, with no
 * condition, loop or state of its own. The class is a template argument, so its declaration must
 * be visible here, which is why the include list is nearly as long as the function. Classes such
 * as AdsClicker carry a static describe() that gives the content name, fields, state and
 * operations, so nothing about a type but its C++ name is written in this list. A new component
 * needs its header above and its add line below. The groups are for the reader and don't strictly
 * follow the header folders.
 */
#include "game/Registry.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/TypeRegistry.h"
#include "engine/input/OnScreenButton.h"
#include "engine/input/OnScreenJoystick.h"
#include "engine/physics2d/BoxCollider2D.h"
#include "engine/physics2d/CircleCollider2D.h"
#include "engine/physics2d/EdgeCollider2D.h"
#include "engine/physics2d/PolygonCollider2D.h"
#include "engine/physics2d/Rigidbody2D.h"
#include "engine/physics3d/BoxCollider3D.h"
#include "engine/physics3d/KinematicBody3D.h"
#include "engine/physics3d/SphereCollider3D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ads/AdsClicker.h"
#include "game/ads/AdsPickUpReward.h"
#include "game/ads/AdsSimple.h"
#include "game/ads/BonusRewardeActivated.h"
#include "game/ads/MoneyLabel.h"
#include "game/ads/PUPZenoAds.h"
#include "game/ads/PUPZenoAdsRewarded.h"
#include "game/camera_fx/CamFlipD3S.h"
#include "game/camera_fx/CamZoomUpdate.h"
#include "game/camera_fx/CamerController.h"
#include "game/camera_fx/CameraFollow.h"
#include "game/camera_fx/CameraShakeEnable.h"
#include "game/camera_fx/CameraZoom.h"
#include "game/camera_fx/FlipingSprite360.h"
#include "game/camera_fx/FollowPlayer.h"
#include "game/camera_fx/ParticleTimedDisabler.h"
#include "game/camera_fx/RandomAnimation.h"
#include "game/camera_fx/RandomImage.h"
#include "game/camera_fx/RandomSprite.h"
#include "game/camera_fx/RandomSpriterRepet.h"
#include "game/camera_fx/Rotaionmenu.h"
#include "game/camera_fx/RotateFlareHolder.h"
#include "game/camera_fx/SetParticleSortingLayer.h"
#include "game/camera_fx/SpriteAnim.h"
#include "game/camera_fx/SpriteColorChange.h"
#include "game/camera_fx/VLRAnimateUI.h"
#include "game/camera_fx/VLRShakeCamera.h"
#include "game/enemies/BackgroundParallax.h"
#include "game/enemies/BackgroundPropSpawner.h"
#include "game/enemies/ChangerActivaterLoop.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/EnemyAnim.h"
#include "game/enemies/HurtOnHit.h"
#include "game/enemies/InstintiatRandomThing.h"
#include "game/enemies/InstintiatRandomThingXY.h"
#include "game/enemies/MapLoop.h"
#include "game/enemies/RandomActivate.h"
#include "game/enemies/RandomMapActivate.h"
#include "game/enemies/RandomXpos.h"
#include "game/enemies/SpawnerD.h"
#include "game/enemies/SpawnerDRandomX.h"
#include "game/enemies/SpawnerDTrandom.h"
#include "game/enemies/SpawnerDUpadate.h"
#include "game/enemies/SpawnerGif.h"
#include "game/enemies/SpawnerWeaponz.h"
#include "game/enemies/SpawnerXTDrandom.h"
#include "game/enemies/Test.h"
#include "game/enemies/VLRColorBall.h"
#include "game/enemies/VLRDestroyAfterDistance.h"
#include "game/enemies/VLRItem.h"
#include "game/enemies/VLRItemSpawner.h"
#include "game/enemies/VLRMovingObject.h"
#include "game/enemies/VLRRemoveAfterTime.h"
#include "game/enemies/VLRSection.h"
#include "game/menus/AudioDelay.h"
#include "game/menus/AudioManager.h"
#include "game/menus/AudioRandom.h"
#include "game/menus/DeActiveWait.h"
#include "game/menus/DeActiveWaitAds.h"
#include "game/menus/Destroyer.h"
#include "game/menus/FirstTimeManager.h"
#include "game/menus/FirstTimeManagerX.h"
#include "game/menus/InvokeEventSystyme.h"
#include "game/menus/LanguageChangeObjects.h"
#include "game/menus/Pauser.h"
#include "game/menus/PreLoad.h"
#include "game/menus/RateAppUrl.h"
#include "game/menus/ResetAll.h"
#include "game/menus/SettingsPanel.h"
#include "game/menus/TimeActivate.h"
#include "game/menus/TimeDeactivate.h"
#include "game/menus/TimeLife.h"
#include "game/menus/VLRGlobalMusic.h"
#include "game/menus/VLRLoadLevel.h"
#include "game/menus/VLRLoadLevelIOS.h"
#include "game/menus/VLRPause.h"
#include "game/menus/VLRPlaySound.h"
#include "game/menus/VLRSelectButton.h"
#include "game/menus/VLRTextByPlatform.h"
#include "game/menus/VLRToggleSound.h"
#include "game/pickups/BombPickup.h"
#include "game/pickups/BombSpawner.h"
#include "game/pickups/GiftPcikup.h"
#include "game/pickups/HealthPickup.h"
#include "game/pickups/HealthPickupAlone.h"
#include "game/pickups/HealthPickupX.h"
#include "game/pickups/HeartSpawner.h"
#include "game/pickups/PickupSpawner.h"
#include "game/pickups/VPcikup.h"
#include "game/player/Bomb.h"
#include "game/player/BulletPew.h"
#include "game/player/BulletPooler.h"
#include "game/player/BulletsPoolerManager.h"
#include "game/player/CameraShake.h"
#include "game/player/Gun.h"
#include "game/player/GunEnemy.h"
#include "game/player/LayBombs.h"
#include "game/player/PlayerControl.h"
#include "game/player/PlayerHealth.h"
#include "game/player/ProjectileMover.h"
#include "game/player/Rocket.h"
#include "game/player/RocketWater.h"
#include "game/player/RotateControl.h"
#include "game/player/SentryGun.h"
#include "game/player/WeapnMan.h"
#include "game/progress/BuyUpgrade.h"
#include "game/progress/DeActiveWaitSentry.h"
#include "game/progress/DeActiveWaitSpace.h"
#include "game/progress/DeActiveWaitUAV.h"
#include "game/progress/DeActiveWaitWater.h"
#include "game/progress/KillArea.h"
#include "game/progress/LevelElementActivator.h"
#include "game/progress/MoneyIncrease.h"
#include "game/progress/Score.h"
#include "game/progress/ScoreShadow.h"
#include "game/progress/TotalSkullsScoreDisplay.h"
#include "game/progress/VLRGameController.h"
#include "game/shop/CharacterSelectionFace.h"
#include "game/shop/CharacterSelectionbody.h"
#include "game/shop/CharacterSelectionhat.h"
#include "game/shop/MainMenux.h"
#include "game/shop/ShopUi.h"
#include "game/shop/VLRBodyShop.h"
#include "game/shop/VLRFaceShop.h"
#include "game/shop/VLRHandlShop.h"
#include "game/shop/VLRHandrShop.h"
#include "game/shop/VLRHatShop.h"
#include "game/shop/VLRPlayerBody.h"
#include "game/shop/VLRPlayerFace.h"
#include "game/shop/VLRPlayerHat.h"
#include "game/shop/VLRPlayerShoes.h"
#include "game/shop/VLRShoesShop.h"

// The one list of component types, one line each.
void registerAllTypes(engine::TypeRegistry& r) {
  // engine: animation, sound, input, drawing, interface, physics
  r.add<engine::Animation>();
  r.add<engine::Animator>();
  r.add<engine::AudioSource>();
  r.add<engine::OnScreenButton>();
  r.add<engine::OnScreenJoystick>();
  r.add<engine::Camera>();
  r.add<engine::ParticleSystem>();
  r.add<engine::SpriteRenderer>();
  r.add<engine::TrailRenderer>();
  r.add<engine::Button>();
  r.add<engine::Canvas>();
  r.add<engine::CanvasGroup>();
  r.add<engine::EventSystem>();
  r.add<engine::GridLayout>();
  r.add<engine::Image>();
  r.add<engine::RectTransform>();
  r.add<engine::Text>();
  // ScreenText has no header of its own in the list above, so its declaration comes in through one
  // of the others. Removing an include that looks unneeded can break this line.
  r.add<engine::ScreenText>();
  r.add<engine::Rigidbody2D>();
  r.add<engine::BoxCollider2D>();
  r.add<engine::CircleCollider2D>();
  r.add<engine::PolygonCollider2D>();
  // This ends the 2D physics types. The 3D colliders and the kinematic body are engine types too,
  // but they stand further down with the turret and bullet pools.
  r.add<engine::EdgeCollider2D>();
  // progress
  r.add<Score>();
  r.add<ScoreShadow>();
  // The namespace is needed for the C++ name. The name that content uses is a separate string:
  // AdsClicker, for example, passes "AdsClicker" to t.name() in its describe(). Renaming or moving
  // a class in C++ therefore doesn't by itself change what scenes must say, and changing that
  // string does.
  r.add<Velorra::VLRGameController>();
  r.add<KillArea>();
  // player
  r.add<PlayerControl>();
  r.add<PlayerHealth>();
  // The header is in game/player, so it is listed here. CameraShakeEnable and
  // Velorra::VLRShakeCamera are different classes, registered with the camera effects.
  r.add<CameraShake>();
  r.add<Gun>();
  r.add<GunEnemy>();
  r.add<Rocket>();
  r.add<RocketWater>();
  r.add<BulletPew>();
  // enemies
  r.add<Enemy>();
  r.add<EnemyAnim>();
  // camera_fx
  r.add<CameraFollow>();
  r.add<FollowPlayer>();
  r.add<CameraZoom>();
  r.add<CamZoomUpdate>();
  r.add<CamFlipD3S>();
  r.add<CamerController>();
  // menus
  r.add<Destroyer>();
  // menus: scene flow, audio, language and help
  r.add<PreLoad>();
  r.add<Velorra::VLRLoadLevel>();
  // Registered without a platform condition beside VLRLoadLevel, so content that names either one
  // finds its type whichever platform the build is for.
  r.add<Velorra::VLRLoadLevelIOS>();
  r.add<Velorra::VLRPause>();
  r.add<Pauser>();
  r.add<RateAppUrl>();
  r.add<ResetAll>();
  r.add<AudioManager>();
  r.add<AudioDelay>();
  r.add<AudioRandom>();
  r.add<Velorra::VLRGlobalMusic>();
  r.add<Velorra::VLRPlaySound>();
  // This class is in the inner namespace Velorra::Types, unlike VLRPlaySound just above, so the
  // longer qualification is needed. VLRTextByPlatform below is the same.
  r.add<Velorra::Types::VLRToggleSound>();
  r.add<SettingsPanel>();
  r.add<LanguageChangeObjects>();
  r.add<Velorra::Types::VLRTextByPlatform>();
  r.add<FirstTimeManager>();
  // A class apart from FirstTimeManager, with its own header. One entry doesn't cover the other,
  // and the same goes for other names here that differ by a suffix, such as HealthPickup and
  // HealthPickupX.
  r.add<FirstTimeManagerX>();
  r.add<Velorra::VLRSelectButton>();
  r.add<InvokeEventSystyme>();
  // level: spawners, backdrops, map switching
  r.add<SpawnerD>();
  r.add<SpawnerDRandomX>();
  // SpawnerDTrandom and SpawnerXTDrandom on the next line differ in the order of their letters as
  // well as the X. Compare the whole name when editing either.
  r.add<SpawnerDTrandom>();
  r.add<SpawnerXTDrandom>();
  r.add<SpawnerDUpadate>();
  r.add<SpawnerGif>();
  r.add<SpawnerWeaponz>();
  r.add<InstintiatRandomThing>();
  r.add<InstintiatRandomThingXY>();
  r.add<BackgroundParallax>();
  r.add<BackgroundPropSpawner>();
  r.add<RandomXpos>();
  // An ordinary entry despite its general name. The class is in the global namespace, so a second
  // global class called Test elsewhere in the program would clash with it.
  r.add<Test>();
  r.add<MapLoop>();
  r.add<ChangerActivaterLoop>();
  r.add<RandomMapActivate>();
  r.add<RandomActivate>();
  // level: track objects and timers
  r.add<Velorra::VLRMovingObject>();
  r.add<Velorra::VLRItem>();
  r.add<Velorra::VLRColorBall>();
  r.add<Velorra::VLRItemSpawner>();
  r.add<Velorra::VLRSection>();
  r.add<Velorra::VLRDestroyAfterDistance>();
  r.add<Velorra::VLRRemoveAfterTime>();
  // The three time components and DeActiveWait have their headers in game/menus, but are grouped
  // here with the other timers of a level.
  r.add<TimeActivate>();
  r.add<TimeDeactivate>();
  r.add<TimeLife>();
  r.add<DeActiveWait>();
  // player: bombs and sentry
  r.add<LayBombs>();
  r.add<Bomb>();
  r.add<SentryGun>();
  // pickups
  r.add<HealthPickup>();
  r.add<HealthPickupX>();
  r.add<HealthPickupAlone>();
  r.add<BombPickup>();
  // The spelling is the class's own and matches its header, as with VPcikup below. Correcting it
  // in this line alone would not compile.
  r.add<GiftPcikup>();
  r.add<VPcikup>();
  r.add<HeartSpawner>();
  r.add<PickupSpawner>();
  r.add<BombSpawner>();
  // progress: level gates
  r.add<LevelElementActivator>();
  // These four waits are separate classes from DeActiveWait in the level group and from
  // DeActiveWaitAds in the ads group. Each needs its own entry.
  r.add<DeActiveWaitSentry>();
  r.add<DeActiveWaitWater>();
  r.add<DeActiveWaitUAV>();
  r.add<DeActiveWaitSpace>();
  // player: turret and bullet pools
  r.add<engine::BoxCollider3D>();
  r.add<engine::SphereCollider3D>();
  r.add<engine::KinematicBody3D>();
  r.add<WeapnMan>();
  r.add<RotateControl>();
  r.add<BulletsPoolerManager>();
  r.add<BulletPooler>();
  r.add<ProjectileMover>();
  // camera_fx: shakes and effects
  r.add<CameraShakeEnable>();
  r.add<Velorra::VLRShakeCamera>();
  r.add<SpriteAnim>();
  r.add<SpriteColorChange>();
  r.add<ParticleTimedDisabler>();
  r.add<SetParticleSortingLayer>();
  r.add<Velorra::VLRAnimateUI>();
  r.add<RandomSprite>();
  r.add<RandomSpriterRepet>();
  r.add<RandomImage>();
  r.add<RandomAnimation>();
  r.add<FlipingSprite360>();
  r.add<Rotaionmenu>();
  r.add<RotateFlareHolder>();
  // level: content fixes
  r.add<HurtOnHit>();
  // ads: adverts and bonus offers
  r.add<PUPZenoAdsRewarded>();
  r.add<AdsPickUpReward>();
  r.add<PUPZenoAds>();
  // The press count is kept in the stored preference "T" and not in the component, so copies in
  // different scenes add to the same count.
  r.add<AdsClicker>();
  // Registered like the rest, so a scene that names it gets it. It initialises the advert service
  // with true as the second argument, where AdsClicker passes false.
  r.add<AdsSimple>();
  r.add<BonusRewardeActivated>();
  // Needed together with BonusRewardeActivated above, whose content check looks for this component
  // on each offer and wants its Adsscript to point back at the activator. The header is in
  // game/menus, but the pairing puts it here.
  r.add<DeActiveWaitAds>();
  // Reads the same stored "Money" value that PUPZenoAdsRewarded adds to. The two share no pointer,
  // so the preference key is their whole connection and must stay equal in both.
  r.add<MoneyLabel>();
  // shop and upgrades
  r.add<engine::ScrollRect>();
  r.add<TotalSkullsScoreDisplay>();
  r.add<BuyUpgrade>();
  // Here this names the component class. PUPZenoAdsRewarded has an int member of the same name,
  // which hides the class inside that class's own scope.
  r.add<MoneyIncrease>();
  r.add<Velorra::VLRBodyShop>();
  r.add<Velorra::VLRFaceShop>();
  // VLRHandlShop and VLRHandrShop differ by a single letter, l against r, and both must be
  // present.
  r.add<Velorra::VLRHandlShop>();
  r.add<Velorra::VLRHandrShop>();
  r.add<Velorra::VLRHatShop>();
  r.add<Velorra::VLRShoesShop>();
  // The VLRPlayer classes number four against six VLR shops: the body, face, hat and shoes shops
  // have a counterpart by name, while the two hand shops have none in this list.
  r.add<Velorra::VLRPlayerBody>();
  r.add<Velorra::VLRPlayerFace>();
  r.add<Velorra::VLRPlayerHat>();
  r.add<Velorra::VLRPlayerShoes>();
  r.add<CharacterSelectionbody>();
  // The capital F is part of the name, whereas the body and hat classes use a small letter after
  // CharacterSelection. C++ names are case-sensitive, and so are include paths on many systems.
  r.add<CharacterSelectionFace>();
  r.add<CharacterSelectionhat>();
  r.add<ShopUi>();
  r.add<MainMenux>();
}
