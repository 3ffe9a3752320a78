# Renders the title screen, whole title shown, to a PPM with keyfox-sim, for the icon.
#   cmake -DSIM=keyfox-sim -DDATA=data-folder -DOUT=picture.ppm -P render_logo.cmake
# keyfox-sim runs in a scratch folder with copies of the data files, as it writes its
# settings files where it runs. The title is spelled a letter at a time in rounds of 4.5 s
# of the program's own clock; from 3.4 s to 4.5 s it stands whole.
cmake_minimum_required(VERSION 3.25)
get_filename_component(out_dir "${OUT}" DIRECTORY)
set(run_dir "${out_dir}/logo-run")
file(REMOVE_RECURSE "${run_dir}")
file(MAKE_DIRECTORY "${run_dir}")
file(GLOB data_files "${DATA}/Keyfox.*")
file(COPY ${data_files} DESTINATION "${run_dir}")
file(WRITE "${run_dir}/commands" "wait 3.9\nimage ${OUT}\nquit\n")
execute_process(COMMAND "${SIM}" INPUT_FILE "${run_dir}/commands" WORKING_DIRECTORY "${run_dir}"
                OUTPUT_VARIABLE answers RESULT_VARIABLE status)
file(REMOVE_RECURSE "${run_dir}")
if(NOT status EQUAL 0 OR NOT answers STREQUAL "ok\nok\nok\n")
  message(FATAL_ERROR "keyfox-sim did not render the title screen (status ${status}): ${answers}")
endif()
