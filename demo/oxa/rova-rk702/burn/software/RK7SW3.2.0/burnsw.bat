@echo off
rem Sample operation program of the demo. It runs in its working directory,
rem reports that it is busy, leaves a message for the engineer and ends with
rem a result, as the real operation programs do.
echo Result: Processing>oxaconfig_progress.txt
echo Burn Software RK7SW3.2.0>>oxaconfig_msg.txt
echo Working directory: %CD%>>oxaconfig_msg.txt
echo Result: Success>oxaconfig_result.txt
