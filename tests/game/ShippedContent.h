#pragma once

#include "GameRegistration.h"
#include "platform/app/Program.h"
#include "platform/content/AssetLibrary.h"
#include "platform/content/JsonSceneSource.h"
#include "platform/content/PrefabLibrary.h"
#include "platform/core/SceneHost.h"

// The content the program ships, read with every type the program registers, so a test
// of scenes and prefabs sees what a player gets.
struct ShippedContent {
    // Once per suite: the registries outlive single tests.
    static void RegisterTypes() {
        Platform::Program::RegisterEngineTypes();
        GameRegistration::Register();
    }
    // Before each test: the authored assets first, then what the build baked. An asset an
    // earlier test left cached may point at templates gone with that test's host.
    static void UseAssets() {
        Platform::AssetLibrary::ClearCache();
        Platform::AssetLibrary::ClearRoots();
        Platform::AssetLibrary::AddRoot(PATCHWORK_ASSETS_DIR);
        Platform::AssetLibrary::AddRoot(PATCHWORK_GENERATED_ASSETS_DIR);
    }
    // The shipped Game scene, loaded from those assets as the program loads it.
    static void LoadGame(Platform::SceneHost& host, Platform::JsonSceneSource& source) {
        UseAssets();
        host.SetSceneSource(&source);
        host.LoadScene("Game");
    }
    // After each test: the scene goes first, then the templates and assets it was cloned from.
    static void Release(Platform::SceneHost& host) {
        host.Clear();
        Platform::PrefabLibrary::Clear();
        Platform::AssetLibrary::ClearCache();
    }
};
