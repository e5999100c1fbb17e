"""SVG text drawn as PNG bytes in the build's own process, through librsvg and cairo.

Starting rsvg-convert once per picture cost more than drawing most of the pictures (loading its
libraries took about 130 ms of CPU each time); the same libraries called here draw the very
pixels it drew: the document at its size in pixels at 96 dpi, on a transparent canvas of that
size rounded up, written by cairo's PNG writer. The calls leave Python's lock while they run,
so the build's threads draw side by side.
"""
import ctypes
import math

_ARGB32 = 0
_DPI = 96.0


class _GError(ctypes.Structure):
    _fields_ = [("domain", ctypes.c_uint32), ("code", ctypes.c_int), ("message", ctypes.c_char_p)]


class _Rectangle(ctypes.Structure):
    _fields_ = [("x", ctypes.c_double), ("y", ctypes.c_double),
                ("width", ctypes.c_double), ("height", ctypes.c_double)]


_WRITE = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_void_p, ctypes.POINTER(ctypes.c_ubyte), ctypes.c_uint)
_libraries = None


def _load():
    global _libraries
    if _libraries is None:
        rsvg = ctypes.CDLL("librsvg-2.so.2")
        cairo = ctypes.CDLL("libcairo.so.2")
        gobject = ctypes.CDLL("libgobject-2.0.so.0")
        glib = ctypes.CDLL("libglib-2.0.so.0")
        error = ctypes.POINTER(ctypes.POINTER(_GError))
        rsvg.rsvg_handle_new_from_data.restype = ctypes.c_void_p
        rsvg.rsvg_handle_new_from_data.argtypes = [ctypes.c_char_p, ctypes.c_size_t, error]
        rsvg.rsvg_handle_set_dpi_x_y.argtypes = [ctypes.c_void_p, ctypes.c_double, ctypes.c_double]
        rsvg.rsvg_handle_get_intrinsic_size_in_pixels.argtypes = [
            ctypes.c_void_p, ctypes.POINTER(ctypes.c_double), ctypes.POINTER(ctypes.c_double)]
        rsvg.rsvg_handle_render_document.argtypes = [ctypes.c_void_p, ctypes.c_void_p,
                                                    ctypes.POINTER(_Rectangle), error]
        cairo.cairo_image_surface_create.restype = ctypes.c_void_p
        cairo.cairo_image_surface_create.argtypes = [ctypes.c_int, ctypes.c_int, ctypes.c_int]
        cairo.cairo_surface_status.argtypes = [ctypes.c_void_p]
        cairo.cairo_create.restype = ctypes.c_void_p
        cairo.cairo_create.argtypes = [ctypes.c_void_p]
        cairo.cairo_destroy.argtypes = [ctypes.c_void_p]
        cairo.cairo_surface_destroy.argtypes = [ctypes.c_void_p]
        cairo.cairo_surface_write_to_png_stream.argtypes = [ctypes.c_void_p, _WRITE, ctypes.c_void_p]
        gobject.g_object_unref.argtypes = [ctypes.c_void_p]
        glib.g_error_free.argtypes = [ctypes.POINTER(_GError)]
        _libraries = rsvg, cairo, gobject, glib
    return _libraries


def version():
    """librsvg's version, for the cache keys of what it draws."""
    rsvg = _load()[0]
    return "librsvg " + ".".join(str(ctypes.c_uint.in_dll(rsvg, f"rsvg_{part}_version").value)
                                 for part in ("major", "minor", "micro"))


def _taken(error, glib):
    message = error.contents.message.decode(errors="replace")
    glib.g_error_free(error)
    return message


def render(svg_text):
    """The SVG text drawn as PNG bytes; raises ValueError with the reason it cannot be drawn."""
    rsvg, cairo, gobject, glib = _load()
    data = svg_text.encode()
    error = ctypes.POINTER(_GError)()
    handle = rsvg.rsvg_handle_new_from_data(data, len(data), ctypes.byref(error))
    if not handle:
        raise ValueError(_taken(error, glib) if error else "not an SVG document")
    try:
        rsvg.rsvg_handle_set_dpi_x_y(handle, _DPI, _DPI)
        width, height = ctypes.c_double(), ctypes.c_double()
        if not rsvg.rsvg_handle_get_intrinsic_size_in_pixels(handle, ctypes.byref(width), ctypes.byref(height)):
            raise ValueError("the document gives no size in pixels")
        surface = cairo.cairo_image_surface_create(_ARGB32, math.ceil(width.value), math.ceil(height.value))
        try:
            if cairo.cairo_surface_status(surface) != 0:
                raise ValueError(f"no canvas of {width.value} x {height.value} pixels")
            context = cairo.cairo_create(surface)
            viewport = _Rectangle(0.0, 0.0, width.value, height.value)
            drawn = rsvg.rsvg_handle_render_document(handle, context, ctypes.byref(viewport), ctypes.byref(error))
            cairo.cairo_destroy(context)
            if not drawn:
                raise ValueError(_taken(error, glib) if error else "the document cannot be drawn")
            chunks = []

            def write(_closure, data, length):
                chunks.append(ctypes.string_at(data, length))
                return 0  # CAIRO_STATUS_SUCCESS

            if cairo.cairo_surface_write_to_png_stream(surface, _WRITE(write), None) != 0:
                raise ValueError("cairo cannot write the picture")
            return b"".join(chunks)
        finally:
            cairo.cairo_surface_destroy(surface)
    finally:
        gobject.g_object_unref(handle)
