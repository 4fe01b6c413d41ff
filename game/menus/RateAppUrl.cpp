/*
 * Builds a market-scheme address from the platform's application id, so the same code serves
 * whatever id the build carries.
 */
#include "game/menus/RateAppUrl.h"

#include "engine/core/World.h"
#include "engine/platform/Platform.h"

void RateAppUrl::RateAppLink() {
  engine::Platform& platform = world().require<engine::Platform>();
  platform.openUrl("market://details?id=" + platform.applicationId());
}

void RateAppUrl::describe(engine::TypeInfo<RateAppUrl>& t) {
  t.name("RateAppUrl").op("RateAppLink", &RateAppUrl::RateAppLink);
}
