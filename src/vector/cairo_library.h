#pragma once
// Cairo, loaded when a vector picture is first written rather than when the
// program starts: it brings the windowing system's and the fonts' libraries
// with it, which a raster picture never needs. The headers give the
// functions' types; the calls go through the table.
#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>

#include <string>

// The library's file name, as the package installs it.
inline constexpr const char* CairoLibraryName = "libcairo.so.2";

#define IMPLICURVE_CAIRO_FUNCTIONS(F)                                                                                  \
  F(close_path)                                                                                                        \
  F(create)                                                                                                            \
  F(destroy)                                                                                                           \
  F(fill)                                                                                                              \
  F(line_to)                                                                                                           \
  F(move_to)                                                                                                           \
  F(new_path)                                                                                                          \
  F(paint)                                                                                                             \
  F(pdf_surface_create_for_stream)                                                                                     \
  F(pdf_surface_set_metadata)                                                                                          \
  F(rectangle)                                                                                                         \
  F(select_font_face)                                                                                                  \
  F(set_font_size)                                                                                                     \
  F(set_line_cap)                                                                                                      \
  F(set_line_join)                                                                                                     \
  F(set_line_width)                                                                                                    \
  F(set_source_rgba)                                                                                                   \
  F(set_source_rgb)                                                                                                    \
  F(show_text)                                                                                                         \
  F(status)                                                                                                            \
  F(stroke)                                                                                                            \
  F(surface_destroy)                                                                                                   \
  F(surface_finish)                                                                                                    \
  F(surface_status)                                                                                                    \
  F(svg_surface_create_for_stream)                                                                                     \
  F(svg_surface_set_document_unit)

// Each function by its name without the cairo_ prefix: cairo.move_to(cr, x, y).
struct TCairo {
#define IMPLICURVE_CAIRO_MEMBER(name) decltype(&cairo_##name) name = nullptr;
  IMPLICURVE_CAIRO_FUNCTIONS(IMPLICURVE_CAIRO_MEMBER)
#undef IMPLICURVE_CAIRO_MEMBER
};

// The library's functions, loaded at the first call and kept until the
// program ends; nullptr when the library or one of its functions cannot be
// loaded, with the loader's reason in problem. Safe to call from any thread.
const TCairo* LoadedCairo(std::string& problem);
