# Runs the window for a few frames and checks the screenshot is a PNG of the design size.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/storage)
set(png ${SCRATCH}/w.png)
execute_process(
  COMMAND ${XVFB_RUN} -a ${QUILLMERE} --storage ${SCRATCH}/storage --frames 30 --screenshot ${png}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "quillmere exited with ${rc}\n${out}\n${err}")
endif()
if(NOT EXISTS ${png})
  message(FATAL_ERROR "no screenshot at ${png}\n${out}\n${err}")
endif()
# The signature, then the IHDR chunk's width and height (800x480 = 0x320 x 0x1e0).
file(READ ${png} head LIMIT 24 HEX)
string(SUBSTRING "${head}" 0 16 signature)
string(SUBSTRING "${head}" 32 16 size)
if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT size STREQUAL "00000320000001e0")
  message(FATAL_ERROR "not an 800x480 PNG: ${head}")
endif()
