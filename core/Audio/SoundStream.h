#pragma once
// Streamed music: four one-second blocks queued on one source, each refilled from the music file once it
// has been played through. The file is rewound the moment it ends, inside the block being filled, so the
// music loops without a gap. A queue that ran dry (a frame longer than four seconds, e.g. a level load)
// is refilled and started again; only Stop ends a stream.
#include <vector>

#include "core/Audio/Sound.h"

namespace tessel {

class SoundStream final : public Sound {
public:
    static constexpr int kBlockCount = 4;

    explicit SoundStream(platform::sound::SoundDevice& device);
    ~SoundStream() override;

    // Takes `file` (opened in stream mode) and fills the four blocks from its current position.
    void Open(SoundFile* file);
    // Plays the queued blocks from the first.
    void PlayLooping();
    // Refills the blocks played through since the last call and restarts a starved source.
    void Update();
    // The file starts again from its beginning; what is already queued plays out first.
    void Restart();
    // No file, or the file's last read reached its end.
    bool IsDone() const;

    void Load(SoundFile* file) override { Open(file); }
    void Play(int) override { PlayLooping(); }
    void Stop() override;
    // A stream plays from PlayLooping until Stop, also while its queue is momentarily dry.
    bool IsPlaying() override;

    SoundFile* GetStreamFile() const { return file; }
    int GetMusicIndex() const { return musicIndex; }
    void SetMusicIndex(int index) { musicIndex = index; }
    int GetBlockBytes() const { return blockBytes; }

private:
    void FillBlock();
    void ReleaseBlocks();

    std::vector<platform::sound::BufferId> blocks;
    std::vector<unsigned char> block;
    int blockBytes = 0;
    int musicIndex = -1;
    bool started = false;
};

}  // namespace tessel
