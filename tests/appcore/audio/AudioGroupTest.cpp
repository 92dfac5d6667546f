// Groups: made on first use, and lookups of streams by identifier and by clip.

#include "AudioTestFixture.h"

#include "appcore/audio/AudioGroup.h"

#include <string>

using namespace AppCore;
using namespace AppCoreTests;

namespace {

// Services start in the constructor, before a test body runs, so the Music and Default groups can
// be asked for at once. StreamIn gives each stream a source of its own instead of playing from the
// pool, so no completion takes the stream out of its group behind the test's back.
class AudioGroupTest : public AudioFixture {
protected:
    AudioGroupTest() { StartServices(); }

    // The tests need the concrete manager. A failed pointer cast gives null, which must not be
    // dereferenced, so Instance() has to return this very class.
    AudioGroupManager& Manager() { return *dynamic_cast<AudioGroupManager*>(AudioGroupManager::Instance()); }

    // A stream on its own source, parked in `group` without playing.
    AudioStream* StreamIn(std::shared_ptr<IAudioGroup> group, std::optional<std::string> id,
                          std::shared_ptr<Platform::AudioClip> clip = nullptr) {
        // A new scene object for each stream lets a test switch off or destroy one without
        // touching the others.
        auto* source = Platform::SceneObject::Create("speaker")->AddComponent<Platform::AudioSource>();
        AudioStream* stream = AudioStream::CreateFromSource(source);
        stream->SetID(std::move(id));
        stream->SetClip(std::move(clip));
        stream->SetGroup(std::move(group));
        return stream;
    }
};

TEST_F(AudioGroupTest, TheTwoFixedGroupsComeFirstAndNewIdentifiersMakeNewGroups) {
    EXPECT_EQ(Manager().GetGroup("Music"), MusicGroup());
    EXPECT_EQ(Manager().GetGroup("Default"), DefaultGroup());
    // With the two lines above, this ties the literal identifiers to the constants, so changing a
    // constant alone fails here.
    EXPECT_EQ(MusicGroup()->ID(), AudioGroupManager::Constants::MusicGroupID);
    EXPECT_EQ(DefaultGroup()->ID(), AudioGroupManager::Constants::DefaultGroupID);

    std::shared_ptr<IAudioGroup> sfx = Manager().GetGroup("Sfx");
    ASSERT_NE(sfx, nullptr);
    EXPECT_EQ(sfx->Settings().Volume(), 1.0f);
    EXPECT_EQ(sfx->Settings().Pitch(), 1.0f);
    EXPECT_FALSE(sfx->Settings().Mute());
    // A second request must find the group made above. A manager that made a new one would fail
    // here and also add a fourth entry to the list below.
    EXPECT_EQ(Manager().GetGroup("Sfx"), sfx);

    // No identifier means no group, and none is made: the list below still has exactly three
    // entries.
    EXPECT_EQ(Manager().GetGroup(std::nullopt), nullptr);
    std::vector<std::string> ids;
    for (auto& g : Manager().Groups()) {
        ids.push_back(g->ID());
    }
    EXPECT_EQ(ids, (std::vector<std::string>{"Music", "Default", "Sfx"}));
}

TEST_F(AudioGroupTest, ManagerLookupsGoThroughTheGroupsInTheOrderTheyWereMade) {
    // The Default stream is made before the Music one, yet the manager must report Music's first.
    // The order of the groups decides, not the age of the streams.
    AudioStream* inDefault = StreamIn(DefaultGroup(), "x");
    AudioStream* inMusic = StreamIn(MusicGroup(), "x");
    StreamIn(DefaultGroup(), "y");

    EXPECT_EQ(Manager().GetStream("x"), inMusic);
    EXPECT_EQ(Manager().GetStreams("x"), (IAudioGroup::Streams{inMusic, inDefault}));
    EXPECT_EQ(Manager().GetStream("nothing"), nullptr);
    EXPECT_TRUE(Manager().GetStreams("nothing").empty());
    // A group searches only its own members, so the same identifier that gave inMusic through the
    // manager gives inDefault here.
    EXPECT_EQ(DefaultGroup()->GetStream("x"), inDefault);
}

TEST_F(AudioGroupTest, WithoutAnArgumentAGroupGivesNoListAndTheManagerAnEmptyOne) {
    // This member has no identifier either. Comparing two empty optionals yields true, so a plain
    // comparison would wrongly return this stream for an empty request.
    StreamIn(DefaultGroup(), std::nullopt);
    EXPECT_EQ(DefaultGroup()->GetStream(std::nullopt), nullptr);
    // A group answers an empty request with no list at all, which callers can tell from a search
    // that found nothing. The manager folds both into an empty list.
    EXPECT_EQ(DefaultGroup()->GetStreams(std::nullopt), std::nullopt);
    // The typed empty values pick the two overloads, by clip and by clip name.
    EXPECT_EQ(DefaultGroup()->GetStreamsByClip(std::shared_ptr<Platform::AudioClip>()), std::nullopt);
    EXPECT_EQ(DefaultGroup()->GetStreamsByClip(std::optional<std::string>()), std::nullopt);
    EXPECT_TRUE(Manager().GetStreams(std::nullopt).empty());
    EXPECT_TRUE(Manager().GetStreamsByClip(std::shared_ptr<Platform::AudioClip>()).empty());
    EXPECT_EQ(Manager().GetStream(std::nullopt), nullptr);
}

TEST_F(AudioGroupTest, ClipLookupsMatchTheClipOrItsNameAndSkipStreamsWithoutOne) {
    auto hit = Clip("Hit", 0.1);
    auto otherHit = Clip("Hit", 0.2); // same name, another clip
    AudioStream* a = StreamIn(DefaultGroup(), "a", hit);
    AudioStream* b = StreamIn(MusicGroup(), "b", otherHit);
    StreamIn(DefaultGroup(), "c"); // no clip

    EXPECT_EQ(Manager().GetStreamByClip(hit), a);
    // Lookup by clip compares the clip itself, so b is left out although its clip has the same
    // name.
    EXPECT_EQ(Manager().GetStreamsByClip(hit), IAudioGroup::Streams{a});
    EXPECT_EQ(Manager().GetStreamByClip("Hit"), b);
    // By name both match, and b comes first because Music precedes Default.
    EXPECT_EQ(Manager().GetStreamsByClip("Hit"), (IAudioGroup::Streams{b, a}));
    EXPECT_EQ(Manager().GetStreamByClip(""), nullptr);
    EXPECT_EQ(DefaultGroup()->GetStreamsByClip("Hit"), IAudioGroup::Streams{a});
}

TEST_F(AudioGroupTest, StreamsLeaveTheirGroupWhenMovedSwitchedOffOrDestroyed) {
    // This refers to the group's live list, so the later checks see each departure. A copy would
    // stay at three entries.
    auto& members = dynamic_cast<AudioGroup&>(*DefaultGroup()).Members();
    AudioStream* moved = StreamIn(DefaultGroup(), "moved");
    AudioStream* off = StreamIn(DefaultGroup(), "off");
    AudioStream* gone = StreamIn(DefaultGroup(), "gone");
    EXPECT_EQ(members.size(), 3u);

    moved->SetGroup(MusicGroup());
    EXPECT_EQ(MusicGroup()->GetStream("moved"), moved);
    off->GetSceneObject()->SetActive(false);
    // Destruction takes effect within the call, so gone must not be used afterwards. The object of
    // off still exists and can be questioned below.
    Platform::SceneObject::DestroyImmediate(gone->GetSceneObject());
    EXPECT_TRUE(members.empty());
    EXPECT_EQ(off->Group(), nullptr);
    EXPECT_EQ(off->ID(), std::nullopt) << "switching a stream off resets it";
}

TEST_F(AudioGroupTest, AStreamThatNeverWokeStillLeavesItsGroupWhenDestroyed) {
    auto* parked = Platform::SceneObject::Create("parked");
    // Switched off before any component is added, so the stream never wakes. Leaving the group on
    // destruction therefore cannot depend on work done at wake-up.
    parked->SetActive(false);
    AudioStream* stream = AudioStream::CreateFromSource(parked->AddComponent<Platform::AudioSource>());
    stream->SetGroup(DefaultGroup());
    // Without proof that the stream joined, the final check for an empty list would pass even if
    // joining had failed.
    ASSERT_EQ(dynamic_cast<AudioGroup&>(*DefaultGroup()).Members().size(), 1u);
    Platform::SceneObject::DestroyImmediate(parked);
    EXPECT_TRUE(dynamic_cast<AudioGroup&>(*DefaultGroup()).Members().empty());
}

TEST_F(AudioGroupTest, ACompletedPooledStreamIsInNoGroup) {
    IAudioStream* played = AudioStream::Play(Clip("blip", 0.05), {.id = "blip"});
    EXPECT_EQ(Manager().GetStream("blip"), played);
    Frames(10);
    EXPECT_EQ(Manager().GetStream("blip"), nullptr);
    // Looks through every group, so a finished stream left behind anywhere is caught, and the
    // identifier in the message says where.
    for (auto& g : Manager().Groups()) {
        EXPECT_TRUE(g->Members().empty()) << g->ID();
    }
}

} // namespace
