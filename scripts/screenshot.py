#!/usr/bin/env python3
"""Saves the root window of an X display as a PNG file.

    screenshot.py DISPLAY FILE

The demo script's scripted run uses it under Xvfb.
"""
import ctypes
import struct
import sys
import zlib


class XImage(ctypes.Structure):
    _fields_ = [('width', ctypes.c_int), ('height', ctypes.c_int), ('xoffset', ctypes.c_int),
                ('format', ctypes.c_int), ('data', ctypes.POINTER(ctypes.c_ubyte)),
                ('byte_order', ctypes.c_int), ('bitmap_unit', ctypes.c_int),
                ('bitmap_bit_order', ctypes.c_int), ('bitmap_pad', ctypes.c_int),
                ('depth', ctypes.c_int), ('bytes_per_line', ctypes.c_int),
                ('bits_per_pixel', ctypes.c_int)]


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: screenshot.py DISPLAY FILE')
    x = ctypes.cdll.LoadLibrary('libX11.so.6')
    x.XOpenDisplay.restype = ctypes.c_void_p
    x.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x.XDefaultRootWindow.restype = ctypes.c_ulong
    x.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
    x.XDefaultScreen.argtypes = [ctypes.c_void_p]
    x.XDisplayWidth.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XDisplayHeight.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x.XGetImage.restype = ctypes.POINTER(XImage)
    x.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int, ctypes.c_uint,
                            ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
    display = x.XOpenDisplay(sys.argv[1].encode())
    if not display:
        sys.exit('cannot open display ' + sys.argv[1])
    screen = x.XDefaultScreen(display)
    width, height = x.XDisplayWidth(display, screen), x.XDisplayHeight(display, screen)
    image = x.XGetImage(display, x.XDefaultRootWindow(display), 0, 0, width, height, 0xffffffff, 2).contents
    if image.bits_per_pixel != 32:
        sys.exit('only 32-bit displays are read')
    raw = bytearray()
    for y in range(height):
        row = ctypes.string_at(ctypes.addressof(image.data.contents) + y * image.bytes_per_line, width * 4)
        raw.append(0)
        for i in range(0, width * 4, 4):
            raw += bytes((row[i + 2], row[i + 1], row[i]))
    header = struct.pack('>IIBBBBB', width, height, 8, 2, 0, 0, 0)
    with open(sys.argv[2], 'wb') as out:
        out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(bytes(raw))) +
                  chunk(b'IEND', b''))


if __name__ == '__main__':
    main()
