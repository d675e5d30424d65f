// The stb headers under the project's warnings. Their code is kept as it
// comes, so what it trips is silenced here, for it alone. A file asks for
// each header by defining its implementation macro, with that header's own
// options, before including this one:
//   STB_IMAGE_IMPLEMENTATION         stb_image.h, the reader
//   STB_IMAGE_WRITE_IMPLEMENTATION   stb_image_write.h, the writer
//   STB_IMAGE_RESIZE_IMPLEMENTATION  stb_image_resize.h, the resizer
// Each header comes in once a file, so a file may include this one again
// for another header (hence no #pragma once).

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#endif

#if defined(STB_IMAGE_IMPLEMENTATION) && !defined(ZORBE_STB_IMAGE_INCLUDED)
#define ZORBE_STB_IMAGE_INCLUDED
// The reader's records start zeroed: a JPEG scan that uses a Huffman table
// the file never defined then finds an empty table rather than whatever the
// memory held.
#include <cstdlib>
#define STBI_MALLOC(size) std::calloc(1, size)
#define STBI_REALLOC(pointer, size) std::realloc(pointer, size)
#define STBI_FREE(pointer) std::free(pointer)
#include <stb/stb_image.h>
#endif

#if defined(STB_IMAGE_WRITE_IMPLEMENTATION) && !defined(ZORBE_STB_IMAGE_WRITE_INCLUDED)
#define ZORBE_STB_IMAGE_WRITE_INCLUDED
#include <stb/stb_image_write.h>
#endif

#if defined(STB_IMAGE_RESIZE_IMPLEMENTATION) && !defined(ZORBE_STB_IMAGE_RESIZE_INCLUDED)
#define ZORBE_STB_IMAGE_RESIZE_INCLUDED
#include <stb/stb_image_resize.h>
#endif

#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif
