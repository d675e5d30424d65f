// The JPEG reader and writer of systems that have libjpeg: it scales while
// decoding, by eighths, so a 48-megapixel photo is read at a few hundred
// thousand pixels, and it writes every colour at full resolution.
#include "authoring/picture_prep_internal.h"
#include "media/picture.h"

#include "platform/system.h"

#include <climits>
#include <csetjmp>
#include <cstdio>
#include <new>

#include <jpeglib.h>
// After jpeglib.h, which it needs.
#include <jerror.h>

namespace {

// libjpeg ends an operation it cannot finish by calling error_exit, which
// must not return: it comes back here through longjmp, with the result.
struct JpegErrors {
    jpeg_error_mgr manager; // first: libjpeg hands back a pointer to it
    std::jmp_buf back;
    volatile int result;
};

PrepareResult resultOfError(int code) {
    switch (code) {
    case JERR_OUT_OF_MEMORY: return PrepareResult::OutOfMemory;
    case JERR_IMAGE_TOO_BIG:
    case JERR_WIDTH_OVERFLOW: return PrepareResult::TooLarge;
    case JERR_ARITH_NOTIMPL:
    case JERR_NOT_COMPILED:
    case JERR_CONVERSION_NOTIMPL:
    case JERR_BAD_PRECISION: return PrepareResult::Unsupported;
    default: return PrepareResult::Damaged;
    }
}

[[noreturn]] void leave(j_common_ptr codec) {
    JpegErrors* errors = reinterpret_cast<JpegErrors*>(codec->err);
    errors->result = static_cast<int>(resultOfError(codec->err->msg_code));
    std::longjmp(errors->back, 1);
}

// libjpeg reads on past coded data that makes no sense or stops short,
// filling the rest with grey, and only warns: such a file is refused as
// damaged, never packed half grey. Other warnings (stray bytes between
// segments, an unknown version) leave the picture whole.
void warn(j_common_ptr codec, int level) {
    if (level >= 0)
        return;
    switch (codec->err->msg_code) {
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_JPEG_EOF:
    case JWRN_MUST_RESYNC: {
        JpegErrors* errors = reinterpret_cast<JpegErrors*>(codec->err);
        errors->result = static_cast<int>(PrepareResult::Damaged);
        std::longjmp(errors->back, 1);
    }
    default: return;
    }
}

jpeg_error_mgr* installErrors(JpegErrors& errors) {
    jpeg_std_error(&errors.manager);
    errors.manager.error_exit = leave;
    errors.manager.emit_message = warn;
    errors.result = static_cast<int>(PrepareResult::Damaged);
    return &errors.manager;
}

// A progressive file keeps the coefficients of the whole picture while it
// is read, whatever the scale: its stored size is bounded too.
constexpr int64_t maxSourcePixels = maxPreparedPixels * 4;

// Four-colour files (CMYK, YCCK) are laid out in red, green and blue; files
// with an Adobe marker store the inks inverted.
void cmykToRgb(const uint8_t* from, uint8_t* to, unsigned width, bool inverted) {
    for (unsigned x = 0; x < width; ++x, from += 4, to += 3) {
        const unsigned k = inverted ? from[3] : 255u - from[3];
        for (int c = 0; c < 3; ++c) {
            const unsigned ink = inverted ? from[c] : 255u - from[c];
            to[c] = static_cast<uint8_t>((ink * k + 127) / 255);
        }
    }
}

// No object with a destructor lives in this frame, which longjmp may leave.
PrepareResult readJpeg(const uint8_t* bytes, size_t size, int box, Raster& image, int& storedWidth,
                       int& storedHeight) {
    jpeg_decompress_struct reader;
    JpegErrors errors;
    reader.err = installErrors(errors);
    if (setjmp(errors.back)) {
        jpeg_destroy_decompress(&reader);
        image = Raster{};
        return static_cast<PrepareResult>(errors.result);
    }
    jpeg_create_decompress(&reader);
    jpeg_mem_src(&reader, bytes, static_cast<unsigned long>(size));
    jpeg_read_header(&reader, TRUE);
    storedWidth = static_cast<int>(reader.image_width);
    storedHeight = static_cast<int>(reader.image_height);
    PrepareResult refusal = PrepareResult::Ok;
    if (int64_t{storedWidth} * storedHeight > maxSourcePixels)
        refusal = PrepareResult::TooLarge;
    const bool fourColours =
        reader.jpeg_color_space == JCS_CMYK || reader.jpeg_color_space == JCS_YCCK;
    reader.out_color_space = fourColours ? JCS_CMYK : JCS_RGB;
    reader.scale_denom = 8;
    reader.scale_num = 8;
    // The smallest scale that still covers the fitted size, if a box is
    // given.
    if (box > 0 && storedWidth > 0 && storedHeight > 0) {
        int fittedWidth = 0, fittedHeight = 0;
        fittedSize(storedWidth, storedHeight, box, box, fittedWidth, fittedHeight);
        const unsigned targetWidth = static_cast<unsigned>(fittedWidth);
        const unsigned targetHeight = static_cast<unsigned>(fittedHeight);
        for (unsigned eighths = 1; eighths <= 8; ++eighths) {
            reader.scale_num = eighths;
            jpeg_calc_output_dimensions(&reader);
            if (reader.output_width >= targetWidth && reader.output_height >= targetHeight)
                break;
        }
    }
    jpeg_calc_output_dimensions(&reader);
    const int width = static_cast<int>(reader.output_width);
    const int height = static_cast<int>(reader.output_height);
    if (refusal == PrepareResult::Ok && !withinPreparedLimits(width, height))
        refusal = PrepareResult::TooLarge;
    const size_t stride = static_cast<size_t>(width) * 3;
    if (refusal == PrepareResult::Ok &&
        !makeRoom(image.pixels, stride * static_cast<size_t>(height)))
        refusal = PrepareResult::OutOfMemory;
    if (refusal != PrepareResult::Ok) {
        jpeg_destroy_decompress(&reader);
        image = Raster{};
        return refusal;
    }
    image.width = width;
    image.height = height;
    image.channels = 3;
    jpeg_start_decompress(&reader);
    JSAMPARRAY inks = fourColours
                          ? (*reader.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&reader),
                                                        JPOOL_IMAGE, reader.output_width * 4, 1)
                          : nullptr;
    while (reader.output_scanline < reader.output_height) {
        uint8_t* row = image.pixels.data() + reader.output_scanline * stride;
        JSAMPROW target = fourColours ? inks[0] : row;
        jpeg_read_scanlines(&reader, &target, 1);
        if (fourColours)
            cmykToRgb(inks[0], row, reader.output_width, reader.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&reader);
    jpeg_destroy_decompress(&reader);
    return PrepareResult::Ok;
}

// The encoder writes into a vector, grown as it asks for room.
struct VectorDestination {
    jpeg_destination_mgr manager; // first: libjpeg hands back a pointer to it
    std::vector<uint8_t>* file;
};

constexpr size_t firstOutputRoom = 64 * 1024;

void growOutput(j_compress_ptr writer, size_t size) {
    VectorDestination* destination = reinterpret_cast<VectorDestination*>(writer->dest);
    const size_t used = destination->file->size() - destination->manager.free_in_buffer;
    bool grown = true;
    try {
        destination->file->resize(size);
    } catch (const std::bad_alloc&) {
        grown = false;
    }
    if (!grown) {
        writer->err->msg_code = JERR_OUT_OF_MEMORY;
        (*writer->err->error_exit)(reinterpret_cast<j_common_ptr>(writer));
    }
    destination->manager.next_output_byte = destination->file->data() + used;
    destination->manager.free_in_buffer = size - used;
}

void startOutput(j_compress_ptr writer) {
    VectorDestination* destination = reinterpret_cast<VectorDestination*>(writer->dest);
    destination->file->clear();
    destination->manager.free_in_buffer = 0;
    growOutput(writer, firstOutputRoom);
}

boolean moreOutput(j_compress_ptr writer) {
    VectorDestination* destination = reinterpret_cast<VectorDestination*>(writer->dest);
    // libjpeg asks only once the room is all used, whatever free_in_buffer says.
    destination->manager.free_in_buffer = 0;
    growOutput(writer, destination->file->size() * 2);
    return TRUE;
}

void endOutput(j_compress_ptr writer) {
    VectorDestination* destination = reinterpret_cast<VectorDestination*>(writer->dest);
    destination->file->resize(destination->file->size() - destination->manager.free_in_buffer);
}

} // namespace

PrepareResult decodeJpeg(const uint8_t* bytes, size_t size, int box, Raster& image,
                         int& storedWidth, int& storedHeight) {
    image = Raster{};
    storedWidth = storedHeight = 0;
    if (bytes == nullptr || size == 0)
        return PrepareResult::Damaged;
    if (size > ULONG_MAX)
        return PrepareResult::TooLarge;
    return readJpeg(bytes, size, box, image, storedWidth, storedHeight);
}

bool encodeJpeg(const Raster& image, int quality, std::vector<uint8_t>& file) {
    file.clear();
    if (image.channels != 3 || image.width <= 0 || image.height <= 0)
        return false;
    jpeg_compress_struct writer;
    JpegErrors errors;
    VectorDestination destination{};
    destination.file = &file;
    destination.manager.init_destination = startOutput;
    destination.manager.empty_output_buffer = moreOutput;
    destination.manager.term_destination = endOutput;
    writer.err = installErrors(errors);
    if (setjmp(errors.back)) {
        jpeg_destroy_compress(&writer);
        file.clear();
        return false;
    }
    jpeg_create_compress(&writer);
    writer.dest = &destination.manager;
    writer.image_width = static_cast<JDIMENSION>(image.width);
    writer.image_height = static_cast<JDIMENSION>(image.height);
    writer.input_components = 3;
    writer.in_color_space = JCS_RGB;
    jpeg_set_defaults(&writer);
    jpeg_set_quality(&writer, quality, TRUE);
    writer.optimize_coding = TRUE;
    // Every component at full resolution (4:4:4): pictures of a quiz are
    // small and often drawn (flags, maps, text), where halved colour
    // resolution bleeds red and blue over sharp edges.
    for (int i = 0; i < writer.num_components; ++i) {
        writer.comp_info[i].h_samp_factor = 1;
        writer.comp_info[i].v_samp_factor = 1;
    }
    jpeg_start_compress(&writer, TRUE);
    const size_t stride = static_cast<size_t>(image.width) * 3;
    while (writer.next_scanline < writer.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(image.pixels.data()) + writer.next_scanline * stride;
        jpeg_write_scanlines(&writer, &row, 1);
    }
    jpeg_finish_compress(&writer);
    jpeg_destroy_compress(&writer);
    return true;
}
