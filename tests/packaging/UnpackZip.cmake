# Unpacks the zip package into a fresh folder, as an engineer would.
# cmake -DZIP=<zip file> -DDESTINATION=<folder> -P UnpackZip.cmake
file(REMOVE_RECURSE "${DESTINATION}")
file(MAKE_DIRECTORY "${DESTINATION}")
file(ARCHIVE_EXTRACT INPUT "${ZIP}" DESTINATION "${DESTINATION}")
