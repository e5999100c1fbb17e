// JPEG glue: a libjpeg source and destination over TFile with 4096-byte buffers, and an error
// manager whose exit jumps back into the load or save call instead of ending the process.
#include "fs/jpeg_codec.h"

#include "core/debug.h"
#include "fs/picture_codec.h"
#include "fs/qn_file.h"
#include "fs/picture_size.h"

#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#include <csetjmp>

namespace CV50 {
namespace {

// Loads and saves each run as one job on the heap that holds the libjpeg object, the error manager
// and the open file. JpegDecode and JpegEncode set the jump point first, then create the library
// object, attach the TFile source or destination and move one row per call. The library calls back
// into that source or destination whenever its buffer runs empty or full. An error in any of these
// callbacks lands back at the jump point, where the library object is destroyed and false
// returned; the Ez functions then close the file and delete the job.
constexpr size_t kJpegBufferSize = 4096;
constexpr long kJpegMemoryLimit = 16L * 1024 * 1024;

// pub must stay the first member: the library only knows a jpeg_error_mgr pointer, and
// qn_error_exit casts it back to this type.
struct JpegErrorManager {
    jpeg_error_mgr pub;
    jmp_buf jump;
    // Where an error's message goes (qnPictureFault): a load's caller's text, or null.
    str* fault = nullptr;
};

// The library's output hook: its formatted message goes to the debug output.
void qn_output_message(j_common_ptr cinfo)
{
    char buffer[JMSG_LENGTH_MAX] = {};
    (*cinfo->err->format_message)(cinfo, buffer);
    qnWriteDbg(str(buffer));
}

// The library expects this never to return. The message is formatted before the jump, because the
// handler at the jump point destroys the object it is read from.
void qn_error_exit(j_common_ptr cinfo)
{
    char buffer[JMSG_LENGTH_MAX] = {};
    (*cinfo->err->format_message)(cinfo, buffer);
    auto* errors = reinterpret_cast<JpegErrorManager*>(cinfo->err);
    qnPictureFault(errors->fault, str("JPEG"), str(buffer));
    std::longjmp(errors->jump, 1);
}

void JpegInstallErrors(JpegErrorManager* errors)
{
    // Fills the whole of pub with the defaults, so the two overrides must come after it. It leaves
    // jump and fault alone, so a fault set before the decode survives.
    jpeg_std_error(&errors->pub);
    errors->pub.error_exit = qn_error_exit;
    errors->pub.output_message = qn_output_message;
}

// pub comes first so that cinfo->src can be cast back to this type.
struct JpegTFileSource {
    jpeg_source_mgr pub;
    TFile* file;
    bool startOfFile;
    JOCTET buffer[kJpegBufferSize];
};

void init_source_tfile(j_decompress_ptr cinfo)
{
    reinterpret_cast<JpegTFileSource*>(cinfo->src)->startOfFile = true;
}

// At the end of the data a truncated file gets an end-of-image marker (with the library's
// premature-end warning); an empty file is an error.
boolean fill_input_buffer_tfile(j_decompress_ptr cinfo)
{
    auto* src = reinterpret_cast<JpegTFileSource*>(cinfo->src);
    size_t count = qn_read(src->file, src->buffer, kJpegBufferSize);
    // ERREXIT does not return, so the marker below is made up only once some data has been
    // delivered.
    if (count == 0) {
        if (src->startOfFile)
            ERREXIT(cinfo, JERR_INPUT_EMPTY);
        WARNMS(cinfo, JWRN_JPEG_EOF);
        src->buffer[0] = 0xFF;
        src->buffer[1] = JPEG_EOI;
        count = 2;
    }
    src->pub.next_input_byte = src->buffer;
    src->pub.bytes_in_buffer = count;
    src->startOfFile = false;
    return TRUE;
}

// Skips may span several refills. With 300 bytes buffered, a skip of 5000 leaves 4700, a full
// refill leaves 604, and the next one is entered 604 bytes in with 3492 remaining. Past the end of
// the file the loop still finishes, as every refill supplies at least the two marker bytes.
void skip_input_data_tfile(j_decompress_ptr cinfo, long count)
{
    if (count <= 0)
        return;
    auto* src = reinterpret_cast<JpegTFileSource*>(cinfo->src);
    while (size_t(count) > src->pub.bytes_in_buffer) {
        count -= long(src->pub.bytes_in_buffer);
        fill_input_buffer_tfile(cinfo);
    }
    src->pub.next_input_byte += count;
    src->pub.bytes_in_buffer -= size_t(count);
}

// Nothing to release: the file is closed by EzJpegLoadImage and the source lives in the library's
// pool.
void term_source_tfile(j_decompress_ptr) {}

void jpeg_stdio_src_tfile(j_decompress_ptr cinfo, TFile* file)
{
    // Needs cinfo->mem, so jpeg_create_decompress must have run. The permanent pool is freed by
    // jpeg_destroy_decompress, on the error path too.
    auto* src = static_cast<JpegTFileSource*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegTFileSource)));
    src->pub.init_source = init_source_tfile;
    src->pub.fill_input_buffer = fill_input_buffer_tfile;
    src->pub.skip_input_data = skip_input_data_tfile;
    src->pub.resync_to_restart = jpeg_resync_to_restart;
    src->pub.term_source = term_source_tfile;
    // An empty buffer makes the library call fill_input_buffer_tfile for its first byte.
    src->pub.bytes_in_buffer = 0;
    src->pub.next_input_byte = nullptr;
    src->file = file;
    src->startOfFile = true;
    cinfo->src = &src->pub;
}

struct JpegTFileDestination {
    jpeg_destination_mgr pub;
    TFile* file;
    JOCTET buffer[kJpegBufferSize];
};

void init_dest_tfile(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<JpegTFileDestination*>(cinfo->dest);
    dest->pub.next_output_byte = dest->buffer;
    dest->pub.free_in_buffer = kJpegBufferSize;
}

// A short write is an encoder error, so a full disk does not pass for a saved picture.
boolean empty_output_buffer(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<JpegTFileDestination*>(cinfo->dest);
    // Writes the full buffer whatever free_in_buffer says; the library's contract asks for that
    // here.
    if (qn_write(dest->file, dest->buffer, kJpegBufferSize) != kJpegBufferSize)
        ERREXIT(cinfo, JERR_FILE_WRITE);
    init_dest_tfile(cinfo);
    return TRUE;
}

void term_destination(j_compress_ptr cinfo)
{
    auto* dest = reinterpret_cast<JpegTFileDestination*>(cinfo->dest);
    // Only the used part is written: with 1000 bytes free, 3096 go out.
    const size_t count = kJpegBufferSize - dest->pub.free_in_buffer;
    if (count > 0 && qn_write(dest->file, dest->buffer, count) != count)
        ERREXIT(cinfo, JERR_FILE_WRITE);
}

void jpeg_stdio_dest_tfile(j_compress_ptr cinfo, TFile* file)
{
    auto* dest = static_cast<JpegTFileDestination*>(
        (*cinfo->mem->alloc_small)(reinterpret_cast<j_common_ptr>(cinfo), JPOOL_PERMANENT, sizeof(JpegTFileDestination)));
    dest->pub.init_destination = init_dest_tfile;
    dest->pub.empty_output_buffer = empty_output_buffer;
    dest->pub.term_destination = term_destination;
    dest->file = file;
    cinfo->dest = &dest->pub;
}

// The jump-protected parts keep all their state in these jobs, outside their own frames.
struct JpegLoadJob {
    jpeg_decompress_struct cinfo;
    JpegErrorManager errors;
    TFile* file;
    // Null until JpegDecode allocates it, since the job is value-initialised; a load that fails
    // earlier deletes a null pointer.
    unsigned char* pixels;
    size_t bytes;
};

bool JpegDecode(JpegLoadJob* job)
{
    jpeg_decompress_struct* cinfo = &job->cinfo;
    cinfo->err = &job->errors.pub;
    JpegInstallErrors(&job->errors);
    // Must precede jpeg_create_decompress, which can itself raise an error. Destroying is fine
    // even then, because the zeroed job has a null cinfo->mem.
    if (setjmp(job->errors.jump)) {
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    jpeg_create_decompress(cinfo);
    cinfo->mem->max_memory_to_use = kJpegMemoryLimit;
    jpeg_stdio_src_tfile(cinfo, job->file);
    jpeg_read_header(cinfo, TRUE);

    // Judged from the header alone, before jpeg_start_decompress allocates its working memory; 0
    // means the size was refused.
    job->bytes = qnPictureBytes(cinfo->image_width, cinfo->image_height);
    if (job->bytes == 0) {
        qnPictureFault(job->errors.fault, str("JPEG"), str("picture size out of range"));
        jpeg_destroy_decompress(cinfo);
        return false;
    }
    // Reading the header picks a default output format, so this has to follow it and precede the
    // start.
    cinfo->out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(cinfo);
    job->pixels = new unsigned char[job->bytes];
    // Rows are packed: a picture 100 pixels wide has 400 bytes a row, and row 3 starts at byte
    // 1200.
    const size_t rowBytes = size_t(cinfo->output_width) * 4;
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = job->pixels + size_t(cinfo->output_scanline) * rowBytes;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    jpeg_destroy_decompress(cinfo);
    return true;
}

struct JpegSaveJob {
    jpeg_compress_struct cinfo;
    JpegErrorManager errors;
    TFile* file;
};

bool JpegEncode(JpegSaveJob* job, int quality, int width, int height, int pitch, const unsigned char* pixels)
{
    jpeg_compress_struct* cinfo = &job->cinfo;
    cinfo->err = &job->errors.pub;
    JpegInstallErrors(&job->errors);
    if (setjmp(job->errors.jump)) {
        jpeg_destroy_compress(cinfo);
        return false;
    }
    jpeg_create_compress(cinfo);
    jpeg_stdio_dest_tfile(cinfo, job->file);
    cinfo->image_width = JDIMENSION(width);
    cinfo->image_height = JDIMENSION(height);
    cinfo->input_components = 4;
    cinfo->in_color_space = JCS_EXT_BGRA;
    // Derives its defaults from in_color_space, which must therefore be set already.
    jpeg_set_defaults(cinfo);
    jpeg_set_quality(cinfo, quality, TRUE);
    jpeg_start_compress(cinfo, TRUE);
    while (cinfo->next_scanline < cinfo->image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(pixels + size_t(cinfo->next_scanline) * size_t(pitch));
        jpeg_write_scanlines(cinfo, &row, 1);
    }
    // Flushes the last partial buffer through term_destination, so a write error here still needs
    // the jump point.
    jpeg_finish_compress(cinfo);
    jpeg_destroy_compress(cinfo);
    return true;
}

} // namespace

bool EzJpegLoadImage(str const& name, unsigned char** pixels, int* width, int* height, str* fault)
{
    *pixels = nullptr;
    const str where = "EzJpegLoadImage '" + name + "'";
    auto* job = new JpegLoadJob{};
    std::string refusal;
    job->file = qn_open(name, kFileRead, &refusal);
    if (!job->file) {
        qnPictureFault(fault, where, str(qnOpenFault(refusal, "cannot open")));
        delete job;
        return false;
    }
    job->errors.fault = fault;
    const bool ok = JpegDecode(job);
    qn_close(job->file);
    if (ok) {
        *pixels = job->pixels;
        *width = int(job->cinfo.output_width);
        *height = int(job->cinfo.output_height);
    } else {
        // An error in the middle of the rows leaves a partly filled buffer, which the caller never
        // sees.
        delete[] job->pixels;
        qnPictureFault(fault, where, str("cannot decode"));
    }
    delete job;
    return ok;
}

void EzJpegFreeImage(unsigned char* pixels)
{
    delete[] pixels;
}

bool EzJpegSaveImage(str const& name, float quality, int width, int height, int pitch,
                     const unsigned char* pixels)
{
    if (!pixels || width <= 0 || height <= 0 || pitch < width * 4) {
        qnWriteDbg(str("ERROR: EzJpegSaveImage '") + name + "': bad picture");
        return false;
    }
    // Written as a negation so that NaN also becomes 0.
    if (!(quality >= 0.0f))
        quality = 0.0f;
    if (quality > 1.0f)
        quality = 1.0f;

    auto* job = new JpegSaveJob{};
    std::string refusal;
    job->file = qn_open(name, kFileWrite, &refusal);
    if (!job->file) {
        qnWriteDbg(str("ERROR: EzJpegSaveImage '") + name + "': " + qnOpenFault(refusal, "cannot open for writing"));
        delete job;
        return false;
    }
    // The fraction becomes the library's percentage, truncated: 0.755 gives 75.
    const bool ok = JpegEncode(job, int(quality * 100), width, height, pitch, pixels);
    qn_close(job->file);
    delete job;
    if (!ok)
        qnWriteDbg(str("ERROR: EzJpegSaveImage '") + name + "': cannot encode");
    return ok;
}

} // namespace CV50
