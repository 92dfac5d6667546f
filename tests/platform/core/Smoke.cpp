/*
 * Creates one object, checks it is active at once, then runs a frame.
 */
#include "platform/core/SceneHost.h"
#include "platform/core/SceneObject.h"
#include <gtest/gtest.h>
using namespace Platform;
TEST(Smoke, Creates) { SceneHost host; auto* o = SceneObject::Create("A"); EXPECT_TRUE(o->ActiveInHierarchy()); host.Frame(1/60.0); }
