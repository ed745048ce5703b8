// The programs' only door to the PC: what the original reached through memory, I/O ports, the
// video BIOS and DOS, as free functions named after what they did. They act on the current
// machine, which a `pc::Session` (machine/session.h) puts in place for the length of a run.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace pc {

// A program's own interrupt handler: what INT 21h AH=25h puts into the vector table.
using InterruptHandler = void (*)();

// --- Memory ---------------------------------------------------------------------------------
// Segment 0xB800: the colour text screen; cell (c, r) at r*160 + c*2, character then attribute.
std::uint8_t* text_memory();
// Segment 0xA000: the 320x200 256-colour frame buffer, pixel (x, y) at y*320 + x.
std::uint8_t* frame_buffer();
// Segment 0x40: the BIOS data area (keyboard flags at 0x17, 0x18 and 0x96).
std::uint8_t bios_data(std::uint16_t offset);
void set_bios_data(std::uint16_t offset, std::uint8_t value);

// --- I/O ports ------------------------------------------------------------------------------
std::uint8_t inp(std::uint16_t port);
void outp(std::uint16_t port, std::uint8_t value);
// CLI and STI: interrupts are delivered only where the program lets time pass, so these do
// nothing; they stay where the original had them.
inline void disable_interrupts() {}
inline void enable_interrupts() {}

// --- Video BIOS, INT 10h --------------------------------------------------------------------
void set_video_mode(std::uint8_t mode);   // AH=0, AL=mode
void set_cursor_shape(std::uint16_t cx);  // AH=1
// AX=1100h: BH bytes a glyph, BL block, CX count, DX first code, ES:BP the bitmaps.
void load_user_font(const std::uint8_t* bitmaps, std::uint16_t count, std::uint16_t first, std::uint8_t block,
                    std::uint8_t bytes_per_glyph);

// --- DOS, INT 21h ---------------------------------------------------------------------------
std::uint8_t dos_read_key();                          // AH=8: waits, no echo, Ctrl-C ends the program
std::uint8_t dos_read_key_nobrk();                    // AH=7: the same without the break check
std::uint8_t dos_key_status();                        // AH=0Bh: 0xFF when a key waits, else 0
InterruptHandler get_vector(std::uint8_t n);          // AH=35h
void set_vector(std::uint8_t n, InterruptHandler h);  // AH=25h

// --- DOS memory and files, as the C library reached them --------------------------------------
// DOS takes back every block still held and closes every file still open when the program's run
// ends, however it ends: a way out of the program need free nothing.
void* mem_alloc(std::size_t bytes);  // malloc: none when there is no room
void mem_free(void* block);          // free: none is left alone
// Files are those of the disk the machine's host gave it (machine/dos_files.h); the program reads
// and writes them with the C library's calls. The file `name` for reading in binary ("rb") when it
// names a regular file; none otherwise (a pipe, a device or a folder counts as missing).
std::FILE* open_file(const char* name);
std::FILE* create_file(const char* name);  // made or emptied, for writing in binary ("wb")
void close_file(std::FILE* file);          // fclose: none is left alone

// --- Console --------------------------------------------------------------------------------
void fast_console_out(std::uint8_t ch);  // INT 29h
void write_stdout(const char* text);     // the program's standard output

// --- Time and sound -------------------------------------------------------------------------
void delay(std::uint16_t ms);
std::uint32_t calendar_time();  // seconds, as time(NULL)
// The speaker through timer channel 2: f Hz (f of 18 or less is ignored), or silence.
void sound(std::uint16_t hz);
void nosound();

}  // namespace pc
