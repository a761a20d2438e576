/*
 * Encodes pictures and optional sound into an AVI held in a byte vector, using FFmpeg. EncodeAvi
 * points a Muxer's memory output at the caller's vector and runs Encode. Encode checks the input,
 * opens the AVI muxer over the WriteToMemory and SeekInMemory callbacks and opens the video
 * encoder and its stream. When there are samples it adds an unencoded PCM stream. It then writes
 * the header, each picture followed by the sound played while it shows, the encoder's flushed
 * packets, any leftover sound and the trailer. Each step returns nullptr or a reason, and the
 * Muxer's destructor frees whatever was made before a step stopped.
 */
#include "platform/avi_encoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
#include <libavutil/mem.h>
}

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace plat {
namespace {

// A seekable output into a byte vector (the AVI muxer goes back to fill in its
// headers and sizes at the end).
struct MemoryOutput {
  // The vector the AVI image goes into; EncodeAvi sets it before any callback can run.
  std::vector<uint8_t>* data = nullptr;
  // Next write offset. A seek may leave it past the end; the next write then grows the vector, and
  // resize zero-fills the gap.
  int64_t position = 0;
};

// Writes at the current position, growing the vector only when the write passes its end, so the
// muxer's later rewrites of header fields overwrite bytes in place. Returns the byte count, or 0
// for a non-positive size.
int WriteToMemory(void* opaque, uint8_t* buffer, int size) {
  auto* out = static_cast<MemoryOutput*>(opaque);
  if (size <= 0) return 0;
  const size_t end = static_cast<size_t>(out->position) + static_cast<size_t>(size);
  if (end > out->data->size()) out->data->resize(end);
  std::memcpy(out->data->data() + out->position, buffer, static_cast<size_t>(size));
  out->position = static_cast<int64_t>(end);
  return size;
}

// AVSEEK_SIZE reports the length without moving, and the AVSEEK_FORCE bit is masked off first.
// Seeking past the end is allowed; a negative target gives EINVAL. Example: size 1000 with
// SEEK_END and offset -8 moves to 992.
int64_t SeekInMemory(void* opaque, int64_t offset, int whence) {
  auto* out = static_cast<MemoryOutput*>(opaque);
  const auto size = static_cast<int64_t>(out->data->size());
  int64_t target = 0;
  switch (whence & ~AVSEEK_FORCE) {
    case AVSEEK_SIZE:
      return size;
    case SEEK_SET:
      target = offset;
      break;
    case SEEK_CUR:
      target = out->position + offset;
      break;
    case SEEK_END:
      target = size + offset;
      break;
    default:
      return AVERROR(EINVAL);
  }
  if (target < 0) return AVERROR(EINVAL);
  out->position = target;
  return target;
}

// Owns the FFmpeg objects of one encode. The two streams belong to the format context and are
// freed with it.
struct Muxer {
  MemoryOutput output;
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* video = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  AVStream* videoStream = nullptr;
  AVStream* audioStream = nullptr;

  ~Muxer() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&video);
    avformat_free_context(format);
    // avio_context_free does not free the I/O buffer, so it is freed here through io->buffer.
    if (io != nullptr) av_freep(&io->buffer);
    avio_context_free(&io);
  }
};

uint8_t Clamp8(int32_t v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// Fills the encoder's frame from a red-green-blue picture.
void FillFrame(AVFrame* frame, const std::vector<uint8_t>& picture, int32_t width, int32_t height,
               AviVideoCodec codec) {
  const uint8_t* rgb = picture.data();
  switch (codec) {
    case AviVideoCodec::Raw:
      for (int32_t y = 0; y < height; ++y) {
        uint8_t* out = frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0];
        const uint8_t* in = rgb + static_cast<size_t>(y) * width * 3;
        for (int32_t x = 0; x < width; ++x) {
          // BGR24 order: the output's blue comes from input byte 2 and its red from byte 0.
          out[x * 3 + 0] = in[x * 3 + 2];
          out[x * 3 + 1] = in[x * 3 + 1];
          out[x * 3 + 2] = in[x * 3 + 0];
        }
      }
      break;
    case AviVideoCodec::Lossless:  // blue, green, red, unused
      for (int32_t y = 0; y < height; ++y) {
        uint8_t* out = frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0];
        const uint8_t* in = rgb + static_cast<size_t>(y) * width * 3;
        for (int32_t x = 0; x < width; ++x) {
          out[x * 4 + 0] = in[x * 3 + 2];
          out[x * 4 + 1] = in[x * 3 + 1];
          out[x * 4 + 2] = in[x * 3 + 0];
          // The fourth byte of each 0RGB32 pixel is left zero.
          out[x * 4 + 3] = 0;
        }
      }
      break;
    case AviVideoCodec::Jpeg: {  // full-range 4:2:0
      for (int32_t y = 0; y < height; ++y) {
        uint8_t* out = frame->data[0] + static_cast<ptrdiff_t>(y) * frame->linesize[0];
        const uint8_t* in = rgb + static_cast<size_t>(y) * width * 3;
        for (int32_t x = 0; x < width; ++x) {
          const int32_t r = in[x * 3], g = in[x * 3 + 1], b = in[x * 3 + 2];
          // Luma weights scaled by 256 (77 + 150 + 29 = 256), with +128 rounding before the shift.
          // White: (256 * 255 + 128) >> 8 = 255.
          out[x] = Clamp8((77 * r + 150 * g + 29 * b + 128) >> 8);
        }
      }
      // Chroma is kept at half resolution, and the halved sizes round up so an odd last row or
      // column still gets a sample. n counts the pixels of the 2x2 block that lie inside the
      // picture, from 1 to 4.
      for (int32_t cy = 0; cy < (height + 1) / 2; ++cy) {
        uint8_t* cb = frame->data[1] + static_cast<ptrdiff_t>(cy) * frame->linesize[1];
        uint8_t* cr = frame->data[2] + static_cast<ptrdiff_t>(cy) * frame->linesize[2];
        for (int32_t cx = 0; cx < (width + 1) / 2; ++cx) {
          int32_t r = 0, g = 0, b = 0, n = 0;
          for (int32_t dy = 0; dy < 2; ++dy) {
            for (int32_t dx = 0; dx < 2; ++dx) {
              const int32_t x = cx * 2 + dx, y = cy * 2 + dy;
              if (x >= width || y >= height) continue;
              const uint8_t* p = rgb + (static_cast<size_t>(y) * width + x) * 3;
              r += p[0];
              g += p[1];
              b += p[2];
              ++n;
            }
          }
          r /= n;
          g /= n;
          b /= n;
          // Each row's weights sum to zero, so grey gives 128. For r = g = b = 100: (-43 - 85 +
          // 128) * 100 = 0, and (0 + 128) >> 8 = 0, plus 128 gives 128.
          cb[cx] = Clamp8(((-43 * r - 85 * g + 128 * b + 128) >> 8) + 128);
          cr[cx] = Clamp8(((128 * r - 107 * g - 21 * b + 128) >> 8) + 128);
        }
      }
      break;
    }
  }
}

bool WritePackets(Muxer& m) {
  for (;;) {
    // Drains every packet ready. EAGAIN means the encoder wants more input and EOF comes after the
    // flush; both end the loop as success.
    const int got = avcodec_receive_packet(m.video, m.packet);
    if (got == AVERROR(EAGAIN) || got == AVERROR_EOF) return true;
    if (got < 0) return false;
    // Packet times go from the codec's 1/fps base to the stream's, which avformat_write_header may
    // have changed.
    av_packet_rescale_ts(m.packet, m.video->time_base, m.videoStream->time_base);
    m.packet->stream_index = m.videoStream->index;
    if (av_interleaved_write_frame(m.format, m.packet) < 0) return false;
  }
}

// Writes sound frames [firstFrame, endFrame) as one raw packet, with the end clipped to the frames
// available. It does nothing when there is no sound stream or the range is empty. Example: mono at
// 22050 Hz and 15 fps, picture 0 gets frames 0..1470, which is 2940 bytes.
bool WriteAudio(Muxer& m, const AviEncodeInput& input, size_t firstFrame, size_t endFrame) {
  const size_t total = input.samples.size() / static_cast<size_t>(input.channels);
  endFrame = std::min(endFrame, total);
  if (m.audioStream == nullptr || firstFrame >= endFrame) return true;
  const size_t bytes = (endFrame - firstFrame) * static_cast<size_t>(input.channels) * 2;
  if (av_new_packet(m.packet, static_cast<int>(bytes)) < 0) return false;
  const int16_t* from = input.samples.data() + firstFrame * static_cast<size_t>(input.channels);
  // Splitting each sample into bytes by hand makes the file little-endian on any host.
  for (size_t i = 0; i < bytes / 2; ++i) {  // little-endian 16-bit
    const auto v = static_cast<uint16_t>(from[i]);
    m.packet->data[i * 2] = static_cast<uint8_t>(v & 0xFF);
    m.packet->data[i * 2 + 1] = static_cast<uint8_t>(v >> 8);
  }
  m.packet->stream_index = m.audioStream->index;
  // Timestamps count sample frames, in a 1/sampleRate base, before the rescale to the stream's
  // base.
  m.packet->pts = m.packet->dts = static_cast<int64_t>(firstFrame);
  m.packet->duration = static_cast<int64_t>(endFrame - firstFrame);
  av_packet_rescale_ts(m.packet, AVRational{1, input.sampleRate}, m.audioStream->time_base);
  return av_interleaved_write_frame(m.format, m.packet) >= 0;
}

// Every step below returns nullptr when it succeeded, else what failed.

const char* CheckInput(const AviEncodeInput& input) {
  // Sizes outside 1..2048 on either side are refused.
  if (input.width < 1 || input.height < 1 || input.width > 2048 || input.height > 2048) {
    return "bad picture size";
  }
  if (input.framesPerSecond < 1 || input.framesPerSecond > 120) return "bad frame rate";
  if (input.pictures.empty()) return "no pictures";
  const size_t pictureBytes = static_cast<size_t>(input.width) * input.height * 3;
  for (const auto& picture : input.pictures) {
    if (picture.size() != pictureBytes) return "a picture has the wrong size";
  }
  // The sound format is checked only when there are samples, and the samples must split evenly
  // into frames of `channels` samples.
  if (!input.samples.empty() && (input.channels < 1 || input.channels > 2 || input.sampleRate < 8000 ||
                                 input.sampleRate > 96000 || input.samples.size() % input.channels != 0)) {
    return "bad sound format";
  }
  return nullptr;
}

struct VideoFormat {
  AVCodecID codec;
  AVPixelFormat pixels;
};

// Lossless leaves the switch to share the final return with FFV1.
VideoFormat VideoFormatFor(AviVideoCodec codec) {
  switch (codec) {
    case AviVideoCodec::Raw: return {AV_CODEC_ID_RAWVIDEO, AV_PIX_FMT_BGR24};
    case AviVideoCodec::Jpeg: return {AV_CODEC_ID_MJPEG, AV_PIX_FMT_YUVJ420P};
    case AviVideoCodec::Lossless: break;
  }
  return {AV_CODEC_ID_FFV1, AV_PIX_FMT_0RGB32};
}

// The AVI muxer, writing into the muxer's memory output.
const char* OpenOutput(Muxer& m) {
  // The AVI muxer is looked up by its short name "avi".
  if (avformat_alloc_output_context2(&m.format, nullptr, "avi", nullptr) < 0 || m.format == nullptr) {
    return "no AVI muxer in this FFmpeg";
  }
  constexpr int kIoBuffer = 65536;
  auto* ioBuffer = static_cast<uint8_t*>(av_malloc(kIoBuffer));
  if (ioBuffer == nullptr) return "out of memory";
  // A 64 KiB buffer in write mode (1), with no read callback; the callbacks get &m.output as their
  // opaque pointer.
  m.io = avio_alloc_context(ioBuffer, kIoBuffer, 1, &m.output, nullptr, WriteToMemory, SeekInMemory);
  if (m.io == nullptr) {
    // The buffer is not yet owned by an I/O context here, so it is freed directly.
    av_free(ioBuffer);
    return "out of memory";
  }
  m.format->pb = m.io;
  // The custom I/O flag leaves pb to the Muxer's destructor rather than to libavformat.
  m.format->flags |= AVFMT_FLAG_CUSTOM_IO;
  return nullptr;
}

const char* OpenVideo(Muxer& m, const AviEncodeInput& input, const AVCodec* encoder, AVPixelFormat pixels) {
  m.video = avcodec_alloc_context3(encoder);
  if (m.video == nullptr) return "out of memory";
  m.video->width = input.width;
  m.video->height = input.height;
  // A 1/fps time base makes each frame's pts equal to its picture index.
  m.video->time_base = AVRational{1, input.framesPerSecond};
  m.video->framerate = AVRational{input.framesPerSecond, 1};
  m.video->pix_fmt = pixels;
  // A group size of 1 makes every picture a key frame.
  m.video->gop_size = 1;
  if (input.codec == AviVideoCodec::Jpeg) {
    m.video->flags |= AV_CODEC_FLAG_QSCALE;
    // A fixed quantiser of 2, converted to lambda units, with full-range colour to match the YUVJ
    // pixel format.
    m.video->global_quality = FF_QP2LAMBDA * 2;
    m.video->color_range = AVCOL_RANGE_JPEG;
  }
  if (m.format->oformat->flags & AVFMT_GLOBALHEADER) m.video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  if (avcodec_open2(m.video, encoder, nullptr) < 0) return "cannot open the video encoder";

  m.videoStream = avformat_new_stream(m.format, nullptr);
  if (m.videoStream == nullptr) return "out of memory";
  if (avcodec_parameters_from_context(m.videoStream->codecpar, m.video) < 0) return "out of memory";
  // Only a hint; the muxer may pick another base when it writes the header.
  m.videoStream->time_base = m.video->time_base;
  m.videoStream->avg_frame_rate = m.video->framerate;
  return nullptr;
}

// Sound goes in unencoded: 16-bit little-endian samples.
const char* AddSoundStream(Muxer& m, const AviEncodeInput& input) {
  // No encoder is opened for sound; WriteAudio writes packets straight to the muxer. block_align
  // is the bytes per frame (4 for stereo). Example bit rate: 22050 * 2 * 16 = 705600.
  m.audioStream = avformat_new_stream(m.format, nullptr);
  if (m.audioStream == nullptr) return "out of memory";
  AVCodecParameters* p = m.audioStream->codecpar;
  p->codec_type = AVMEDIA_TYPE_AUDIO;
  p->codec_id = AV_CODEC_ID_PCM_S16LE;
  p->format = AV_SAMPLE_FMT_S16;
  p->sample_rate = input.sampleRate;
  av_channel_layout_default(&p->ch_layout, input.channels);
  p->bits_per_coded_sample = 16;
  p->block_align = 2 * input.channels;
  p->bit_rate = static_cast<int64_t>(input.sampleRate) * input.channels * 16;
  m.audioStream->time_base = AVRational{1, input.sampleRate};
  return nullptr;
}

const char* AllocateFrame(Muxer& m, const AviEncodeInput& input, AVPixelFormat pixels) {
  m.frame = av_frame_alloc();
  m.packet = av_packet_alloc();
  if (m.frame == nullptr || m.packet == nullptr) return "out of memory";
  m.frame->format = pixels;
  m.frame->width = input.width;
  m.frame->height = input.height;
  // Alignment 0 lets FFmpeg pick; a row's linesize may then exceed its pixel bytes, which is why
  // FillFrame steps by linesize.
  if (av_frame_get_buffer(m.frame, 0) < 0) return "out of memory";
  return nullptr;
}

// Each picture, followed by the sound that plays while it is shown.
const char* WritePictures(Muxer& m, const AviEncodeInput& input) {
  // Picture i gets sound frames [i * rate / fps, (i + 1) * rate / fps). The integer division makes
  // the pieces abut with no gap or overlap. Example: 8000 Hz at 3 fps gives 0..2666, 2666..5333
  // and 5333..8000.
  const auto rate = static_cast<size_t>(input.sampleRate);
  const auto fps = static_cast<size_t>(input.framesPerSecond);
  for (size_t i = 0; i < input.pictures.size(); ++i) {
    // The encoder may still hold a reference to the last picture's buffer, so the frame is made
    // writable before it is refilled.
    if (av_frame_make_writable(m.frame) < 0) return "out of memory";
    FillFrame(m.frame, input.pictures[i], input.width, input.height, input.codec);
    m.frame->pts = static_cast<int64_t>(i);
    if (input.codec == AviVideoCodec::Jpeg) m.frame->quality = m.video->global_quality;
    if (avcodec_send_frame(m.video, m.frame) < 0 || !WritePackets(m)) return "the video encoder failed";
    if (!WriteAudio(m, input, i * rate / fps, (i + 1) * rate / fps)) return "cannot write the sound";
  }
  // Sending nullptr flushes the encoder, and WritePackets then drains it until EOF.
  if (avcodec_send_frame(m.video, nullptr) < 0 || !WritePackets(m)) return "the video encoder failed";
  return nullptr;
}

// Sound that outlasts the pictures, in pieces of a tenth of a second.
const char* WriteTrailingSound(Muxer& m, const AviEncodeInput& input) {
  if (input.samples.empty()) return nullptr;
  const auto rate = static_cast<size_t>(input.sampleRate);
  const auto fps = static_cast<size_t>(input.framesPerSecond);
  const size_t total = input.samples.size() / static_cast<size_t>(input.channels);
  // Starts where the last picture's share ended and steps by a tenth of a second; WriteAudio clips
  // the last piece. When the sound is no longer than the pictures, the loop does not run.
  for (size_t at = input.pictures.size() * rate / fps; at < total; at += rate / 10) {
    if (!WriteAudio(m, input, at, at + rate / 10)) return "cannot write the sound";
  }
  return nullptr;
}

const char* Encode(Muxer& m, const AviEncodeInput& input) {
  if (const char* why = CheckInput(input)) return why;
  // This setting applies to FFmpeg logging in the whole process.
  av_log_set_level(AV_LOG_FATAL);
  const VideoFormat format = VideoFormatFor(input.codec);
  const AVCodec* encoder = avcodec_find_encoder(format.codec);
  if (encoder == nullptr) return "no encoder for the video codec in this FFmpeg";
  if (const char* why = OpenOutput(m)) return why;
  if (const char* why = OpenVideo(m, input, encoder, format.pixels)) return why;
  if (!input.samples.empty()) {
    if (const char* why = AddSoundStream(m, input)) return why;
  }
  // The header is written only after every stream has been added and before any packet.
  if (avformat_write_header(m.format, nullptr) < 0) return "cannot write the AVI header";
  if (const char* why = AllocateFrame(m, input, format.pixels)) return why;
  if (const char* why = WritePictures(m, input)) return why;
  if (const char* why = WriteTrailingSound(m, input)) return why;
  if (av_write_trailer(m.format) < 0) return "cannot finish the AVI file";
  // Flushes the buffered bytes into the vector before the Muxer is destroyed.
  avio_flush(m.io);
  return nullptr;
}

}  // namespace

bool EncodeAvi(const AviEncodeInput& input, std::vector<uint8_t>& out, std::string* error) {
  // On failure `out` may hold a partial image; *error is written only on failure.
  out.clear();
  Muxer m;
  m.output.data = &out;
  const char* why = Encode(m, input);
  if (why == nullptr) return true;
  if (error != nullptr) *error = why;
  return false;
}

}  // namespace plat
