# Makes the fuzz seeds: the scene text itself for the text compiler, its compiled script
# for the loader.
file(MAKE_DIRECTORY ${SEEDS}/scene_text_fuzz ${SEEDS}/loader_fuzz)
file(COPY_FILE ${SOURCE} ${SEEDS}/scene_text_fuzz/starter.txt)
execute_process(COMMAND ${TOOL} compile ${SOURCE} -o ${SEEDS}/loader_fuzz/starter.bin
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "compiling the seed scene failed")
endif()
