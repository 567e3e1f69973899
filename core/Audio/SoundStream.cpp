/*
 * Keeps music playing by cycling a fixed set of device buffers through one source. Open fills the
 * blocks, PlayLooping queues them, and Update must then be called regularly to refill and requeue
 * those played through. The music file is shared, not owned, and its read position decides what
 * the next filled block holds.
 */
#include "core/Audio/SoundStream.h"

#include <cstring>

#include "core/Audio/SoundFile.h"

namespace tessel {

using platform::sound::kNoHandle;

SoundStream::SoundStream(platform::sound::SoundDevice& soundDevice) : Sound(soundDevice) {}

SoundStream::~SoundStream()
{
    // The blocks go while the source still exists; the base destructor deletes the source
    // afterwards.
    if (source != kNoHandle)
        device.Stop(source);
    ReleaseBlocks();
}

void SoundStream::ReleaseBlocks()
{
    if (source != kNoHandle)
        device.AttachBuffer(source, kNoHandle);
    for (platform::sound::BufferId id : blocks)
        device.DeleteBuffer(id);
    blocks.clear();
}

void SoundStream::Open(SoundFile* musicFile)
{
    ReleaseBlocks();
    file = musicFile;
    stopped = false;
    started = false;
    blockBytes = 0;
    if (file == nullptr || file->GetFormat() == nullptr || !file->GetFormat()->ToPcm().IsPlayable())
        return;
    if (EnsureSource() == kNoHandle)
        return;
    // One second of audio: 44100 Hz, stereo, 16 bits gives 44100 * 2 * 2 = 176400 bytes.
    blockBytes = file->GetFormat()->ToPcm().BytesPerSecond();
    for (int i = 0; i < kBlockCount; ++i) {
        FillBlock();
        const platform::sound::BufferId id =
            device.CreateBuffer(file->GetFormat()->ToPcm(), block.data(), block.size(), false);
        // All blocks or none: an empty list is how the other methods know that there is nothing to
        // play.
        if (id == kNoHandle) {
            ReleaseBlocks();
            return;
        }
        blocks.push_back(id);
    }
}

// Fills one block, rewinding as often as needed. With a 10-byte block and 4 bytes of audio the
// reads give 4, 4 and 2 bytes, and the next block goes on from byte 2.
void SoundStream::FillBlock()
{
    block.assign(static_cast<std::size_t>(blockBytes), 0);
    int filled = 0;
    bool rewoundWithoutAudio = false;
    while (filled < blockBytes) {
        const int got = file->Read(blockBytes - filled);
        std::memcpy(block.data() + filled, file->GetData().data(), static_cast<std::size_t>(got));
        filled += got;
        if (!file->IsDone()) {
            if (got == 0)
                break;  // the reader delivers nothing and does not say it ended: pad with silence
            continue;
        }
        // An empty file would rewind forever; one rewind that yields nothing is enough.
        if (got == 0 && rewoundWithoutAudio)
            break;
        rewoundWithoutAudio = got == 0;
        file->Rewind();
    }
}

void SoundStream::PlayLooping()
{
    if (blocks.empty())
        return;
    // Detached first, because on a second call blocks may still be queued on the source.
    device.AttachBuffer(source, kNoHandle);
    for (platform::sound::BufferId id : blocks)
        device.QueueBuffer(source, id);
    device.Play(source, false);
    stopped = false;
    started = true;
}

void SoundStream::Update()
{
    if (!IsPlaying())
        return;
    // The file can be closed under a playing stream (AudioManager::ReleaseAll): nothing is left to read.
    if (file == nullptr || file->GetFormat() == nullptr) {
        Stop();
        return;
    }
    // Each block is taken off the queue before it is overwritten, then queued again at the back,
    // which keeps the music in order.
    for (int processed = device.ProcessedBufferCount(source); processed > 0; --processed) {
        const platform::sound::BufferId id = device.UnqueueBuffer(source);
        if (id == kNoHandle)
            break;
        FillBlock();
        device.FillBuffer(id, file->GetFormat()->ToPcm(), block.data(), block.size());
        device.QueueBuffer(source, id);
    }
    // Asks the device, since this class's own IsPlaying stays true when the queue has run dry.
    if (!device.IsPlaying(source))
        device.Play(source, false);
}

void SoundStream::Restart()
{
    if (!blocks.empty() && file != nullptr)
        file->Rewind();
}

bool SoundStream::IsDone() const { return file == nullptr || file->IsDone(); }

void SoundStream::Stop()
{
    stopped = true;
    if (source != kNoHandle)
        device.Stop(source);
}

// The base test needs the single buffer, which a stream never makes, so this one goes by its own
// flags and blocks.
bool SoundStream::IsPlaying() { return started && !stopped && !blocks.empty(); }

}  // namespace tessel
