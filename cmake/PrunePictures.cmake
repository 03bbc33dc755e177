# cmake -DDIR=<images dir> -DLIST=<file of the images to keep> -P PrunePictures.cmake: removes
# the rendered images whose SVG was deleted or renamed, so they are not packed.
cmake_minimum_required(VERSION 3.20)
file(STRINGS ${LIST} keep)
file(GLOB_RECURSE have ${DIR}/*.png)
foreach(png ${have})
  if(NOT png IN_LIST keep)
    file(REMOVE ${png})
  endif()
endforeach()
