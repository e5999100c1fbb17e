// TLevelEffects: the effect registries of a restaurant level, the ship's and those of worlds 2
// to 6 alike, in the order its frame updates them and its end destroys them. The level owns
// every effect in them: when it goes, they go, since their curves, textures and sprites belong
// to the game's services, which may go after it.
#pragma once
#include "framework/effect_registries.h"
#include "framework/fly_effects.h"
#include "framework/fly_text.h"
#include "framework/fx_particles.h"
#include "framework/moution.h"
#include "framework/quality.h"

using TLevelEffects = TEffectRegistries<TFHFlyText, TFHFXNote, TFHFXHippieHeart, TFHFXNoise, TFHFXSnowflake,
                                        TFHFXColoredParticle, TFHFXParticle, cFxMoution, cFxFlyImage, cFxFlyPlate,
                                        cFxQuality>;
