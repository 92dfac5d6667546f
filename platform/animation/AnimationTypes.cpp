/*
 * Makes the animation module known to the engine: once Register has run, content can name the
 * Animator and RagdollBones components, and the asset library has a loader for animation clips and
 * animation sets.
 */
#include "platform/animation/AnimationTypes.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationClipReader.h"
#include "platform/animation/AnimationSet.h"
#include "platform/animation/AnimationSetReader.h"
#include "platform/animation/Animator.h"
#include "platform/animation/RagdollBones.h"
#include "platform/content/AssetLibrary.h"
#include "platform/reflect/TypeRegistry.h"

namespace Platform {

void AnimationTypes::Register() {
    TypeRegistry::Register<Animator, RagdollBones>();
    AssetLibrary::RegisterLoader<AnimationClip>(&AnimationClipReader::LoadFile);
    AssetLibrary::RegisterLoader<AnimationSet>(&AnimationSetReader::LoadFile);
}

} // namespace Platform
