#include "platform/animation/AnimationTypes.h"

#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationClipReader.h"
#include "platform/animation/AnimationSet.h"
#include "platform/animation/AnimationSetReader.h"
#include "platform/animation/Animator.h"
#include "platform/content/AssetLibrary.h"
#include "platform/reflect/TypeRegistry.h"

namespace Platform {

void AnimationTypes::Register() {
    TypeRegistry::RegisterComponent<Animator>("Animator");
    TypeRegistry::RegisterMethod<Animator>("Animator", "SetTrigger", &Animator::SetTrigger);
    TypeRegistry::RegisterMethod<Animator>("Animator", "ResetTrigger", &Animator::ResetTrigger);
    TypeRegistry::RegisterMethod<Animator>("Animator", "SetBool", &Animator::SetBool);
    TypeRegistry::RegisterMethod<Animator>("Animator", "SetFloat", &Animator::SetFloat);
    TypeRegistry::RegisterMethod<Animator>("Animator", "SetInteger", &Animator::SetInteger);
    TypeRegistry::RegisterMethod<Animator>("Animator", "SetSet", &Animator::SetSet);
    AssetLibrary::RegisterLoader<AnimationClip>(&AnimationClipReader::LoadFile);
    AssetLibrary::RegisterLoader<AnimationSet>(&AnimationSetReader::LoadFile);
}

} // namespace Platform
