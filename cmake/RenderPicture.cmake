# cmake -DSVG=<art> -DPNG=<out.png> -DPNG2X=<out@2x.png> -DRSVG=<rsvg-convert>
#       -DPNGQUANT=<pngquant> -P RenderPicture.cmake
# Renders one picture at its own size and at twice it, then lets pngquant store each with a
# palette where that keeps it looking the same (quality 85 at least; otherwise, or when it would
# grow, the image stays as rendered). Pack bytes are load time: every byte is hashed on each load.
cmake_minimum_required(VERSION 3.20)
foreach(zoom 1 2)
  set(out ${PNG})
  if(zoom EQUAL 2)
    set(out ${PNG2X})
  endif()
  execute_process(COMMAND ${RSVG} --zoom ${zoom} --output ${out}.tmp ${SVG}
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    file(REMOVE ${out}.tmp)
    message(FATAL_ERROR "${SVG} does not render: ${err}")
  endif()
  # 98: it would grow; 99: the palette would change how it looks. Both keep the rendered image.
  execute_process(COMMAND ${PNGQUANT} --quality 85-100 --speed 5 --strip --skip-if-larger
                          --force --output ${out}.q ${out}.tmp
                  RESULT_VARIABLE rc ERROR_VARIABLE err)
  if(rc EQUAL 0)
    file(RENAME ${out}.q ${out})
    file(REMOVE ${out}.tmp)
  elseif(rc EQUAL 98 OR rc EQUAL 99)
    file(RENAME ${out}.tmp ${out})
  else()
    file(REMOVE ${out}.tmp ${out}.q)
    message(FATAL_ERROR "${SVG}: pngquant failed (${rc}): ${err}")
  endif()
endforeach()
