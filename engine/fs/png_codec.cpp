// PNG glue: libpng reads and writes through qn_read / qn_write; library errors jump back
// into the load or save call, which cleans up and reports false.
#include "fs/png_codec.h"

#include "fs/picture_codec.h"
#include "fs/qn_file.h"
#include "fs/picture_size.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace CV50 {
namespace {

// Everything the jump-protected part touches lives here, outside its stack frame, so a
// longjmp leaves nothing half-owned.
struct PngJob {
    TFile* file = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    unsigned char* pixels = nullptr;
    png_bytep* rows = nullptr;
    char message[256] = {};
};

// Runs when libpng meets a fatal error. The text is copied into the job, cut to 255 characters, so
// that PngRead or EzPngSaveImage can report it after the jump. It must not return to libpng.
void png_cexcept_error(png_structp png, png_const_charp message)
{
    auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
    std::snprintf(job->message, sizeof job->message, "%s", message ? message : "");
    png_longjmp(png, 1);
}

// An empty handler rather than null, because with null libpng prints its warnings itself.
void png_quiet_warning(png_structp, png_const_charp) {}

void png_read_data(png_structp png, png_bytep data, png_size_t length)
{
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    // libpng counts on getting the full length, so a short read ends the job; png_error does not
    // return.
    if (qn_read(job->file, data, length) != length)
        png_error(png, "Read Error");
}

void png_write_data(png_structp png, png_bytep data, png_size_t length)
{
    auto* job = static_cast<PngJob*>(png_get_io_ptr(png));
    if (qn_write(job->file, data, length) != length)
        png_error(png, "Write Error");
}

// With null here libpng would install its stdio flush, which takes the io pointer for a FILE*,
// while ours is a PngJob.
void png_flush(png_structp) {}

// Whether the picture carries alpha: a palette with transparency counts; gray or RGB with a
// transparency colour do not.
int PngHasAlpha(int colorType, bool hasTrns)
{
    // The palette type has no alpha bit, so only its transparency chunk can tell. Other types
    // carry the bit themselves: RGBA is 6, and 6 & 4 is set, while RGB is 2.
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        return hasTrns ? 1 : 0;
    return (colorType & PNG_COLOR_MASK_ALPHA) ? 1 : 0;
}

// Reads the header chunks up to the pixels; a picture too large is a library error.
void PngReadHeader(PngJob* job, png_uint_32* w, png_uint_32* h, int* depth, int* colorType)
{
    png_set_read_fn(job->png, job, png_read_data);
    // PngRead has already consumed the 8 signature bytes; without this call libpng would look for
    // them again at offset 8 and fail.
    png_set_sig_bytes(job->png, 8);
    png_read_info(job->png, job->info);
    png_get_IHDR(job->png, job->info, w, h, depth, colorType, nullptr, nullptr, nullptr);
    // Stops before any pixel memory is requested: 10000 x 10000 needs 400,000,000 bytes, above the
    // ceiling of 268,435,456.
    if (qnPictureBytes(*w, *h) == 0)
        png_error(job->png, "picture size out of range");
}

// The size and alpha from the header alone; returns false after a library error.
bool PngReadSize(PngJob* job, int* width, int* height, int* hasAlpha)
{
    // A library error returns here a second time with a non-zero value. It has to be armed in this
    // frame, before the calls that can fail, and the frame must still be live when the jump comes.
    if (setjmp(png_jmpbuf(job->png)))
        return false;
    png_uint_32 w = 0, h = 0;
    int depth = 0, colorType = 0;
    PngReadHeader(job, &w, &h, &depth, &colorType);
    *width = int(w);
    *height = int(h);
    if (hasAlpha)
        *hasAlpha = PngHasAlpha(colorType, png_get_valid(job->png, job->info, PNG_INFO_tRNS) != 0);
    return true;
}

// Decodes into job->pixels; returns false after a library error (the caller frees).
bool PngDecode(PngJob* job, int* width, int* height, int* hasAlpha)
{
    if (setjmp(png_jmpbuf(job->png)))
        return false;

    png_uint_32 w = 0, h = 0;
    int depth = 0, colorType = 0;
    PngReadHeader(job, &w, &h, &depth, &colorType);
    const size_t bytes = qnPictureBytes(w, h);

    const bool hasTrns = png_get_valid(job->png, job->info, PNG_INFO_tRNS) != 0;
    // From here to png_set_gamma the conversions are only registered; they run as rows are read.
    // Together they turn each colour type into 8-bit BGRA: a 2-bit gray sample is widened to 8
    // bits, copied to three channels and given a filler byte.
    png_set_strip_16(job->png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(job->png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8)
        png_set_expand_gray_1_2_4_to_8(job->png);
    if (hasTrns)
        png_set_tRNS_to_alpha(job->png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(job->png);
    // Rows that gained alpha from a transparency chunk keep it, since libpng adds the filler only
    // where there is no alpha channel.
    if (!(colorType & PNG_COLOR_MASK_ALPHA))
        png_set_filler(job->png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(job->png);
    double gamma = 0;
    // Files without a gAMA chunk are left alone. A file gamma of 0.45455 gives 2.2 x 0.45455 = 1,
    // so its samples stay as they are.
    if (png_get_gAMA(job->png, job->info, &gamma))
        png_set_gamma(job->png, 2.2, gamma);
    // Has to come before png_read_update_info, so that png_read_image can run all passes of an
    // interlaced file.
    png_set_interlace_handling(job->png);
    png_read_update_info(job->png, job->info);

    // The row pointers below are w * 4 bytes apart, so a longer row would run into the next one
    // and, at the last, past the buffer.
    if (png_get_rowbytes(job->png, job->info) != size_t(w) * 4)
        png_error(job->png, "unexpected row size after conversion");

    // Both blocks hang on the job, so they can still be found after a jump: PngRead frees the
    // rows, EzPngLoadImage frees or hands out the pixels.
    job->pixels = static_cast<unsigned char*>(std::calloc(bytes, 1));
    job->rows = static_cast<png_bytep*>(std::malloc(sizeof(png_bytep) * h));
    if (!job->pixels || !job->rows)
        png_error(job->png, "out of memory");
    for (png_uint_32 y = 0; y < h; ++y)
        job->rows[y] = job->pixels + size_t(y) * w * 4;
    // An error in any row jumps away from here, so the size and alpha are stored only after a
    // complete decode.
    png_read_image(job->png, job->rows);

    *width = int(w);
    *height = int(h);
    if (hasAlpha)
        *hasAlpha = PngHasAlpha(colorType, hasTrns);
    return true;
}

bool PngEncode(PngJob* job, int width, int height, int pitch, const unsigned char* pixels)
{
    if (setjmp(png_jmpbuf(job->png)))
        return false;

    png_set_write_fn(job->png, job, png_write_data, png_flush);
    png_set_IHDR(job->png, job->info, png_uint_32(width), png_uint_32(height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(job->png, job->info);
    // The caller's rows are BGRA and the file stores RGBA; the swap must be set before the first
    // row is written.
    png_set_bgr(job->png);
    // The pitch may exceed the row: with width 100 and pitch 512, row 3 starts at byte 1536 and
    // 400 bytes of it are used.
    for (int y = 0; y < height; ++y)
        png_write_row(job->png, pixels + size_t(y) * size_t(pitch));
    png_write_end(job->png, job->info);
    return true;
}

// Opens the file, checks the signature and runs the reader on it; the fault names the caller.
template <class Reader>
bool PngRead(const char* what, str const& name, PngJob& job, str* fault, Reader read)
{
    const str where = str(what) + " '" + name + "'";
    std::string refusal;
    job.file = qn_open(name, kFileRead, &refusal);
    if (!job.file) {
        qnPictureFault(fault, where, str(qnOpenFault(refusal, "cannot open")));
        return false;
    }

    png_byte signature[8] = {};
    // A file shorter than 8 bytes fails here too, before any libpng structure exists.
    bool ok = qn_read(job.file, signature, 8) == 8 && png_sig_cmp(signature, 0, 8) == 0;
    if (!ok) {
        std::snprintf(job.message, sizeof job.message, "not a PNG file");
    } else {
        job.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &job, png_cexcept_error, png_quiet_warning);
        job.info = job.png ? png_create_info_struct(job.png) : nullptr;
        ok = job.info && read(&job);
    }
    // Cleanup sits here, outside the jump-protected readers, so success and failure share it. The
    // pixels are left in the job for the caller.
    if (job.png)
        png_destroy_read_struct(&job.png, job.info ? &job.info : nullptr, nullptr);
    std::free(job.rows);
    qn_close(job.file);
    if (!ok)
        qnPictureFault(fault, where, str(job.message[0] ? job.message : "cannot decode"));
    return ok;
}

} // namespace

bool EzPngLoadImage(str const& name, unsigned char** pixels, int* width, int* height,
                    unsigned long* unused, int* hasAlpha, str* fault)
{
    (void)unused;
    // The old buffer goes even if the new load fails, so *pixels must be null or a live PNG
    // buffer.
    EzPngFreeImage(*pixels);
    *pixels = nullptr;

    PngJob job;
    if (!PngRead("EzPngLoadImage", name, job, fault,
                 [&](PngJob* reading) { return PngDecode(reading, width, height, hasAlpha); })) {
        // A damaged row can fail after the buffer was allocated.
        std::free(job.pixels);
        return false;
    }
    *pixels = job.pixels;
    return true;
}

bool EzPngReadSize(str const& name, int* width, int* height, int* hasAlpha, str* fault)
{
    PngJob job;
    // PngReadSize allocates no pixels, so there is nothing to free afterwards.
    return PngRead("EzPngReadSize", name, job, fault,
                   [&](PngJob* reading) { return PngReadSize(reading, width, height, hasAlpha); });
}

void EzPngFreeImage(unsigned char* pixels)
{
    // Pairs with the calloc in PngDecode.
    std::free(pixels);
}

bool EzPngSaveImage(str const& name, float quality, int width, int height, int pitch,
                    const unsigned char* pixels)
{
    (void)quality;
    // Checked before opening, because write mode would truncate an existing file. Width 100 needs
    // a pitch of at least 400, and a negative pitch is refused.
    if (!pixels || width <= 0 || height <= 0 || pitch < width * 4) {
        qnPictureFault(nullptr, "EzPngSaveImage '" + name + "'", str("bad picture"));
        return false;
    }
    PngJob job;
    std::string refusal;
    job.file = qn_open(name, kFileWrite, &refusal);
    if (!job.file) {
        qnPictureFault(nullptr, "EzPngSaveImage '" + name + "'", str(qnOpenFault(refusal, "cannot open for writing")));
        return false;
    }
    job.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &job, png_cexcept_error, png_quiet_warning);
    job.info = job.png ? png_create_info_struct(job.png) : nullptr;
    const bool ok = job.info && PngEncode(&job, width, height, pitch, pixels);
    if (job.png)
        png_destroy_write_struct(&job.png, job.info ? &job.info : nullptr);
    qn_close(job.file);
    if (!ok)
        qnPictureFault(nullptr, "EzPngSaveImage '" + name + "'", str(job.message[0] ? job.message : "cannot encode"));
    return ok;
}

} // namespace CV50
