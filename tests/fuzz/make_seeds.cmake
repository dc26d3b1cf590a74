# Makes the fuzz seeds. The text compiler's: the committed seeds in SEED_DIR (the authoring
# forms: names, tempo, named values, carried and repeated keys) and the demo's scene as plain
# text (the fuzz target compiles text without files, so the demo's includes are resolved by
# compiling and decompiling it). The loader's: the demo's compiled script.
file(MAKE_DIRECTORY ${SEEDS}/scene_text_fuzz ${SEEDS}/loader_fuzz)
file(GLOB committed ${SEED_DIR}/*.txt)
file(COPY ${committed} DESTINATION ${SEEDS}/scene_text_fuzz)
execute_process(COMMAND ${TOOL} compile ${SOURCE} -o ${SEEDS}/loader_fuzz/demo.bin RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "compiling the seed scene failed")
endif()
execute_process(COMMAND ${TOOL} decompile ${SEEDS}/loader_fuzz/demo.bin -o ${SEEDS}/scene_text_fuzz/demo.txt
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "decompiling the seed scene failed")
endif()
