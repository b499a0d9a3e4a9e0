@echo off
rem Sample operation program of the demo. It runs in its working directory,
rem reports that it is busy, writes its messages for the engineer over a few
rem seconds and ends in success, as the real operation programs do. The
rem demo's sample operation program does the writing, following getver.script.
"C:\tarsel-demo\programs\sample_operation.exe" getver.script
