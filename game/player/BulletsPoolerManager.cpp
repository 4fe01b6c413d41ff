/*
 * Hands one set of weapon settings to the BulletPooler and WeapnMan on the same object. Activation
 * copies the settings, and the first frame switches an enabled pool off and on again so that it is
 * rebuilt with them. Later frames keep the fire rate and trajectory current and switch a disabled
 * pool back on.
 */
#include "game/player/BulletsPoolerManager.h"

#include "engine/core/ContentCheck.h"

BulletsPoolerManager::BulletsPoolerManager() {
  MB.setLabel("MB");
  WM.setLabel("WM");
}

void BulletsPoolerManager::onCreate() {
  MB.reset(object().getComponent<BulletPooler>());
  WM.reset(object().getComponent<WeapnMan>());
  // Asks the first frame for a rebuild, because the pool may have been filled before copySettings
  // ran.
  Refresh = true;
}

void BulletsPoolerManager::onActivate() { copySettings(); }

void BulletsPoolerManager::copySettings() {
  MB->BulletInUse = Bullet;
  MB->PoolSize = BulletsPoolSize;
  MB->BulletsName = BulletsName;
  MB->BulletsRotFix = BulletsRotFix;
  // The pool gets a pointer, not a copy: PM must stay alive as long as the pool may build from it,
  // and the values written to PM below are seen through it.
  MB->moverSettings = &PM;
  WM->Muzzle = Muzzle;
  WM->shotSFX = Shoot;
  WM->GunTip = GunTip;
  // The mode travels as text, so Tp::MouseAim arrives as "MouseAim"; changing a string in
  // EnumNames changes what WeapnMan receives.
  WM->TurretControlType = engine::enumName(TurretControlType);
  PM.hitEffectTemplate = HitEffect;
  PM.HitEffectsPoolSize = HitEffectsPoolSize;
  PM.HitEffectsName = HitEffectsName;
  PM.speed = Speed;
  PM.accuracy = accuracy;
  PM.BulletLife = BulletLife;
  PM.hitSFX = Hit;
}

void BulletsPoolerManager::onFrame() {
  // These two are passed on every frame, so a change during play needs no pool rebuild.
  WM->FireRate = FireRate;
  WM->TrajectoryFix = TrajectoryFix;
  if (Refresh) {
    // A pool that starts switched off is simply built next frame: the rebuild is then not owed.
    Refresh = false;
    if (MB->enabled()) {
      // Only the off half of the rebuild; the test below finds the pool disabled and switches it
      // on in the same frame.
      MB->setEnabled(false);
    } else {
      return;
    }
  }
  if (!MB->enabled()) {
    MB->setEnabled(true);
    copySettings();
  }
}

// Looks the components up afresh instead of reading MB and WM, which are empty until onCreate has
// run.
void BulletsPoolerManager::onCheck(engine::ContentCheck& check) const {
  if (!object().getComponent<BulletPooler>()) check.error(*this, "MB", "needs a BulletPooler on the same object");
  if (!object().getComponent<WeapnMan>()) check.error(*this, "WM", "needs a WeapnMan on the same object");
  if (Bullet.empty()) check.error(*this, "Bullet", "no bullet template: the weapon fires nothing");
  if (!GunTip.get()) check.error(*this, "GunTip", "no gun tip: bullets have nowhere to leave from");
  // One warning covers both sizes: if both are too large, only BulletsPoolSize is named, and
  // HitEffectsPoolSize shows up once that is corrected.
  if (BulletsPoolSize > BulletPooler::kLargestPool || HitEffectsPoolSize > BulletPooler::kLargestPool)
    check.warning(*this, BulletsPoolSize > BulletPooler::kLargestPool ? "BulletsPoolSize" : "HitEffectsPoolSize",
                  "pools hold at most " + std::to_string(BulletPooler::kLargestPool));
}

void BulletsPoolerManager::describe(engine::TypeInfo<BulletsPoolerManager>& t) {
  t.name("BulletsPoolerManager")
      .field("Bullet", &BulletsPoolerManager::Bullet)
      .field("Muzzle", &BulletsPoolerManager::Muzzle)
      .field("HitEffect", &BulletsPoolerManager::HitEffect)
      .field("BulletsPoolSize", &BulletsPoolerManager::BulletsPoolSize)
      .field("HitEffectsPoolSize", &BulletsPoolerManager::HitEffectsPoolSize)
      .field("BulletsName", &BulletsPoolerManager::BulletsName)
      .field("HitEffectsName", &BulletsPoolerManager::HitEffectsName)
      .field("BulletsRotFix", &BulletsPoolerManager::BulletsRotFix)
      .field("Speed", &BulletsPoolerManager::Speed, -1e6f, 1e6f)
      .field("accuracy", &BulletsPoolerManager::accuracy, -1e6f, 1e6f)
      .field("BulletLife", &BulletsPoolerManager::BulletLife, 0.f, 1e6f)
      .field("GunTip", &BulletsPoolerManager::GunTip)
      .field("TurretControlType", &BulletsPoolerManager::TurretControlType)
      .field("FireRate", &BulletsPoolerManager::FireRate, 0.f, 1e6f)
      .field("TrajectoryFix", &BulletsPoolerManager::TrajectoryFix, -1e6f, 1e6f)
      .field("Shoot", &BulletsPoolerManager::Shoot)
      .field("Hit", &BulletsPoolerManager::Hit)
      .state("MB", &BulletsPoolerManager::MB)
      .state("WM", &BulletsPoolerManager::WM)
      .state("Refresh", &BulletsPoolerManager::Refresh);
}
