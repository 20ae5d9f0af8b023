/*
 * Turns an RGBA picture into a PNG file and back with libpng. Writing goes row by row through the
 * interface that reports faults by longjmp; reading uses the simplified png_image interface, which
 * reports them by return value and message. Both return false and set error to the path followed
 * by the reason.
 */
#include "app/window/png.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace moxie::app {

namespace {

// Closes the file on whichever return is taken, the one after a libpng fault included.
struct File {
    std::FILE* f = nullptr;
    ~File() {
        if (f) std::fclose(f);
    }
};

}  // namespace

bool write_png(const std::string& path, const Rgba& p, std::string& error) {
    // The byte count must match the size exactly, as the row loop reads width * 4 bytes for each
    // y: 2 by 3 pixels need 24.
    if (p.width <= 0 || p.height <= 0 ||
        p.bytes.size() != static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * 4) {
        error = path + ": no picture to write";
        return false;
    }
    File file{std::fopen(path.c_str(), "wb")};
    if (!file.f) {
        error = path + ": cannot write: " + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A null info stands for the failure of either call above.
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        error = path + ": cannot write: out of memory";
        return false;
    }
    // libpng reports its faults by jumping back here.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        error = path + ": cannot write the PNG";
        return false;
    }
    png_init_io(png, file.f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), 8,
                 PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < p.height; ++y)
        png_write_row(png,
                      p.bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(p.width) * 4);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // Flushed by hand because File's destructor ignores what fclose returns, and a late write
    // error would go unseen.
    if (std::fflush(file.f) != 0) {
        error = path + ": cannot write: " + std::strerror(errno);
        return false;
    }
    return true;
}

bool read_png(const std::string& path, Rgba& out, std::string& error) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = path + ": cannot read the PNG: " + image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    // A picture the size of a screen, not a decompression bomb.
    if (image.width == 0 || image.height == 0 || image.width > 16384 || image.height > 16384) {
        // The read ends before png_image_finish_read here, so what the begin call holds is freed
        // by hand.
        png_image_free(&image);
        error = path + ": not a picture of screen size";
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    // The size follows from the format set above, 4 bytes a pixel.
    out.bytes.assign(PNG_IMAGE_SIZE(image), 0);
    if (!png_image_finish_read(&image, nullptr, out.bytes.data(), 0, nullptr)) {
        error = path + ": cannot read the PNG: " + image.message;
        png_image_free(&image);
        return false;
    }
    return true;
}

}  // namespace moxie::app
