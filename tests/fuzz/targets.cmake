# The fuzz targets, one a line. Each is tests/fuzz/<target>.cpp, with <target>.dict
# beside it when it has a dictionary and seeds from make_fuzz_corpus. The fuzz build
# makes each a libFuzzer program (run by run_fuzzers.sh); the test build makes each a
# replay test over the inputs kept in tests/fixtures/fuzz/<target>/.
set(VELLAMOR_FUZZ_TARGETS
  fuzz_screen_file
  fuzz_palette_file
  fuzz_draw
  fuzz_text_screen
  fuzz_key_script
  fuzz_font_file
  fuzz_png_image
  fuzz_picture_file
  fuzz_gimp_palette
  fuzz_rescue_record
  fuzz_settings
)
# What every target links: the program and the converter.
set(VELLAMOR_FUZZ_LIBRARIES vellamor_app vellamor_convert)
