/*
 * Compresses a float clip into an Ogg Vorbis file through one short-lived encoder object per call.
 * Encode sets up the libvorbis state, writes the headers, then feeds the samples in chunks, and
 * Drain moves finished audio from blocks to packets to pages to disk. The destructor releases
 * whatever had been set up, so Encode can return early at any step.
 */
#include "tools/sounds/OggWriter.h"

#include <vorbis/vorbisenc.h>

#include <cstdio>

namespace soundgen {

namespace {

class OggEncoder {
public:
    OggEncoder() = default;
    ~OggEncoder()
    {
        // The flags record how far Encode got. Teardown runs in reverse order of setup, because
        // the block and dsp state refer to earlier members.
        if (streamReady)
            ogg_stream_clear(&stream);
        if (blockReady)
            vorbis_block_clear(&block);
        if (dspReady)
            vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        if (out)
            std::fclose(out);
    }

    bool Encode(const std::string& path, const PcmClip& clip, float quality)
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
        // Rejected settings end here, before fopen can create or truncate the target.
        if (vorbis_encode_init_vbr(&info, clip.channels, clip.samplesPerSecond, quality) != 0)
            return false;
        out = std::fopen(path.c_str(), "wb");
        if (!out)
            return false;
        vorbis_analysis_init(&dsp, &info);
        dspReady = true;
        vorbis_block_init(&dsp, &block);
        blockReady = true;
        ogg_stream_init(&stream, 0x47726176);
        streamReady = true;
        WriteHeaders();
        const int frames = clip.Frames();
        constexpr int kChunk = 1024;
        for (int start = 0; start < frames; start += kChunk) {
            const int count = frames - start < kChunk ? frames - start : kChunk;
            // libvorbis wants one array per channel, so the loop below de-interleaves: in stereo,
            // frame 3 of channel 1 is sample 7.
            float** buffer = vorbis_analysis_buffer(&dsp, count);
            for (int i = 0; i < count; ++i)
                for (int c = 0; c < clip.channels; ++c)
                    buffer[c][i] = clip.samples[static_cast<std::size_t>((start + i) * clip.channels + c)];
            vorbis_analysis_wrote(&dsp, count);
            Drain();
        }
        // Zero frames marks the end of the stream; without it the last blocks would stay inside
        // the encoder.
        vorbis_analysis_wrote(&dsp, 0);
        Drain();
        return std::ferror(out) == 0;
    }

private:
    void WriteHeaders()
    {
        ogg_packet header, headerComment, headerCode;
        vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
        ogg_stream_packetin(&stream, &header);
        ogg_stream_packetin(&stream, &headerComment);
        ogg_stream_packetin(&stream, &headerCode);
        ogg_page page;
        // Flushing forces out even part-filled pages, so audio starts on a fresh page as Vorbis
        // requires.
        while (ogg_stream_flush(&stream, &page) != 0)
            WritePage(page);
    }

    void Drain()
    {
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                ogg_page page;
                // Gives out full pages only; the end-of-stream packet releases the last, partly
                // filled one.
                while (ogg_stream_pageout(&stream, &page) != 0)
                    WritePage(page);
            }
        }
    }

    void WritePage(const ogg_page& page)
    {
        std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), out);
        std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), out);
    }

    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool dspReady = false, blockReady = false, streamReady = false;
    std::FILE* out = nullptr;
};

}  // namespace

bool WriteOgg(const std::string& path, const PcmClip& clip, float quality)
{
    OggEncoder encoder;
    return encoder.Encode(path, clip, quality);
}

}  // namespace soundgen
